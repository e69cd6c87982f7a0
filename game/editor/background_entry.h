#pragma once
// A background palette entry: shows a background of the level set and,
// when pressed, puts it behind the level.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

#include <string>

namespace engine
{
class UiImage;
}

namespace game
{

class BackgroundEntry : public engine::Behaviour
{
  public:
    // Entry template configuration.
    engine::Ref<engine::UiImage> image;

    // `sprite` is the background's name within the set's folder `path`.
    void Load(const std::string& sprite, const std::string& path, int id);
    void Set();

    int id() const
    {
        return id_;
    }
    const std::string& path() const
    {
        return path_;
    }

  private:
    int id_ = 0;
    std::string path_;
};

} // namespace game
