#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace game::framework {

// A colour gradient: keys at times 0..1, blended linearly between them.
struct Gradient {
    struct Key {
        float time = 0.f;
        engine::Color color{1.f};
    };
    std::vector<Key> keys;
    engine::Color Evaluate(float t) const;
};

// Fills its element's image with a vertical gradient generated at run time: a texture one pixel
// wide and `quality` pixels high, bottom (time 0) to top (time 1). Elements with the same
// `uniqueID` share one texture.
class UIGradientScript : public engine::Component {
  public:
    static inline std::map<std::string, std::shared_ptr<engine::ui::Sprite>> gradientTextures;

    engine::ui::Image* img = nullptr;
    std::shared_ptr<engine::TextureData> backgroundTexture;
    Gradient gradient;
    std::string uniqueID;
    bool setGradient = false;
    int quality = 100;
    std::shared_ptr<engine::ui::Sprite> sprite;

    void Init();
    // Forgets the shared texture of this id and the id itself.
    void Reset();
    void Refresh() {
        Reset();
        Init();
    }

  protected:
    void Awake() override;
};

}  // namespace game::framework
