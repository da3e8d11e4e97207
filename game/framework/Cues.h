#pragma once

// The names of the sound cues the game plays; each is an entry of the sound table
// (assets/settings/Sounds.json), played through engine::audio::PlayCue / PlayCueAt.
namespace game::cues {

// Shooting: one draw, one release and one flight per volley, not per arrow.
inline constexpr const char* kBowDraw = "bow_draw";
inline constexpr const char* kBowRelease = "bow_release";
inline constexpr const char* kArrowsFlight = "arrows_flight";
inline constexpr const char* kArrowHitBrick = "arrow_hit_brick";
inline constexpr const char* kArrowHitFigure = "arrow_hit_figure";
inline constexpr const char* kArrowHitShield = "arrow_hit_shield";
inline constexpr const char* kArchersReady = "archers_ready";  // the player's reload is over
// Castles.
inline constexpr const char* kBrickLoose = "brick_loose";
inline constexpr const char* kBrickLand = "brick_land";  // louder for a bigger fall
inline constexpr const char* kExplosion = "explosion";
inline constexpr const char* kShieldUp = "shield_up";
inline constexpr const char* kShieldHit = "shield_hit";
inline constexpr const char* kHeal = "heal";
inline constexpr const char* kCastleCollapse = "castle_collapse";  // once, as a castle falls
// Units.
inline constexpr const char* kFigureFall = "figure_fall";
inline constexpr const char* kArmyMarch = "army_march";
inline constexpr const char* kGiantArrive = "giant_arrive";
inline constexpr const char* kFiguresShieldUp = "figures_shield_up";  // the walkers' shields
inline constexpr const char* kSwordClash = "sword_clash";
inline constexpr const char* kLogRoll = "log_roll";
inline constexpr const char* kCannon = "cannon";
// HUD and screens.
inline constexpr const char* kEnergyFull = "energy_full";
inline constexpr const char* kAbilityButton = "ability_button";
inline constexpr const char* kCoinLand = "coin_land";  // pitch rises with the count
inline constexpr const char* kVictory = "victory";
inline constexpr const char* kDefeat = "defeat";
inline constexpr const char* kButtonTap = "button_tap";
// Music loops.
inline constexpr const char* kMusicMenu = "music_menu";
inline constexpr const char* kMusicMatch = "music_match";

}  // namespace game::cues
