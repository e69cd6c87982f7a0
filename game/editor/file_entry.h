#pragma once
// One level file in the save panel's list: its name without the extension,
// coloured while it is the picked one.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/color.h"

#include <string>

namespace engine
{
class UiText;
}

namespace game
{

class FileEntry : public engine::Behaviour
{
  public:
    std::string levelName;
    std::string path;
    // Entry template configuration.
    engine::Ref<engine::UiText> fileName;
    engine::Color selectColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    engine::Color defaultColor{0.0f, 1.0f, 1.0f, 1.0f};

    void Load(const std::string& entry);
    void Select();
    void Select(bool isSelect);
    void LoadLevel();
};

} // namespace game
