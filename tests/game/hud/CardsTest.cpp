#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/random/Random.h"
#include "engine/ui/Builders.h"
#include "game/hud/Cards.h"
#include "support/TestWorld.h"

namespace {

using namespace game;

// A hand of `n` cards (types in CardType order) with three places, dealt on the first frame.
class CardHand : public TestWorld {
  protected:
    Cards* MakeHand(int n, bool start = true) {
        engine::ui::Canvas* canvas = engine::ui::CreateCanvas("Canvas");
        engine::Transform* root = &canvas->transform();
        cards = canvas->gameObject().AddComponent<Cards>();
        cards->start = start;
        for (int i = 0; i < 3; ++i) {
            auto* place = engine::ui::CreateRect(root, "Place");
            place->anchoredPosition = {-200.f + 200.f * static_cast<float>(i), 100.f};
            cards->startPos[static_cast<size_t>(i)] = place;
        }
        for (int i = 0; i < n; ++i) {
            cards->cards.push_back(
                {engine::ui::CreateRect(root, "Card"), static_cast<CardType>(i % 8)});
            cards->nextCardsIcons.push_back(&engine::ui::CreateRect(root, "Icon")->gameObject());
        }
        Step();
        return cards;
    }
    std::vector<int> Hand() const {
        std::vector<int> out;
        for (size_t i = 0; i < cards->cards.size(); ++i)
            if (cards->cards[i].cardTranform->gameObject().activeSelf())
                out.push_back(static_cast<int>(i));
        return out;
    }
    int IconShown() const {
        int shown = -1, count = 0;
        for (size_t i = 0; i < cards->nextCardsIcons.size(); ++i)
            if (cards->nextCardsIcons[i]->activeSelf()) {
                shown = static_cast<int>(i);
                ++count;
            }
        return count == 1 ? shown : -2;
    }
    void ExpectSound() const {
        std::vector<int> hand = Hand();
        ASSERT_EQ(hand.size(), 3u);
        std::set<engine::Vector2, bool (*)(engine::Vector2, engine::Vector2)> places(
            [](engine::Vector2 a, engine::Vector2 b) { return a.x < b.x; });
        for (int i : hand)
            places.insert(cards->cards[static_cast<size_t>(i)].cardTranform->anchoredPosition);
        EXPECT_EQ(places.size(), 3u) << "two cards share a place";
        EXPECT_EQ(IconShown(), cards->randomCardNumber);
        for (int i : hand)
            EXPECT_NE(i, cards->randomCardNumber) << "the next card is already in the hand";
    }
    Cards* cards = nullptr;
};

// Play a seeded sequence of uses: always three distinct cards in three places, the next card
// never in the hand, the announced card taking the freed place; a seed replays the same hands.
TEST_F(CardHand, ASeedDealsTheSameSoundHands) {
    auto play = [this](uint64_t seed) {
        world.reset();
        world = std::make_unique<engine::World>();
        engine::Random::InitState(seed);
        MakeHand(8);
        std::vector<std::vector<int>> hands{Hand()};
        ExpectSound();
        for (CardType t : {CardType::Heal, CardType::Log, CardType::Army, CardType::Giant,
                           CardType::Shield, CardType::Explosives}) {
            std::vector<int> hand = Hand();
            int used = hand[static_cast<size_t>(engine::Random::Range(0, 3))];
            t = cards->cards[static_cast<size_t>(used)].type;
            engine::Vector2 freed =
                cards->cards[static_cast<size_t>(used)].cardTranform->anchoredPosition;
            int announced = cards->randomCardNumber;
            cards->DisableCard(t);
            EXPECT_EQ(Hand().size(), 2u);
            Step(6);  // 0.1 s: still waiting
            EXPECT_EQ(Hand().size(), 2u);
            Step(8);
            ExpectSound();
            auto& dealt = cards->cards[static_cast<size_t>(announced)];
            EXPECT_TRUE(dealt.cardTranform->gameObject().activeSelf());
            EXPECT_EQ(dealt.cardTranform->anchoredPosition, freed);
            hands.push_back(Hand());
        }
        return hands;
    };
    auto a = play(11);
    auto b = play(11);
    EXPECT_EQ(a, b);
    bool differs = false;
    for (uint64_t seed = 12; seed < 20 && !differs; ++seed)
        differs = play(seed) != a;
    EXPECT_TRUE(differs) << "the hands do not depend on the seed";
}

// The first three cards are never Heal while `start` holds; later deals may give it.
TEST_F(CardHand, TheFirstDealHoldsNoHeal) {
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        world.reset();
        world = std::make_unique<engine::World>();
        engine::Random::InitState(seed);
        MakeHand(8);
        for (int i : Hand())
            EXPECT_NE(cards->cards[static_cast<size_t>(i)].type, CardType::Heal) << seed;
        EXPECT_FALSE(cards->start);
    }
}

// With no hidden card to draw the hand still deals, announces nothing and never hangs; using
// a card then deals that card back into its place.
TEST_F(CardHand, ASmallSetDealsWithoutLooping) {
    MakeHand(3, false);
    EXPECT_EQ(Hand().size(), 3u);
    EXPECT_EQ(cards->randomCardNumber, -1);
    EXPECT_EQ(IconShown(), -2);  // no icon
    cards->DisableCard(CardType::Army);
    EXPECT_EQ(cards->randomCardNumber, -1);
    Step(20);
    EXPECT_EQ(Hand().size(), 2u);
}

// Using a card whose type is not showing still deals the next card into that card's place.
TEST_F(CardHand, UsingAnAbsentCardStillDeals) {
    MakeHand(8);
    CardType absent = CardType::Giant;
    for (int i = 0; i < 8; ++i)
        if (!cards->InHand(static_cast<CardType>(i)) &&
            static_cast<int>(cards->cards[static_cast<size_t>(i)].type) != cards->randomCardNumber)
            absent = static_cast<CardType>(i);
    int announced = cards->randomCardNumber;
    cards->DisableCard(absent);
    Step(14);
    EXPECT_TRUE(
        cards->cards[static_cast<size_t>(announced)].cardTranform->gameObject().activeSelf());
    EXPECT_EQ(Hand().size(), 4u);
}

}  // namespace
