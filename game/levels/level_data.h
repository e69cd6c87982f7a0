#pragma once
// The level record: background and the ordered list of placed objects, and its
// JSON text. Built-in levels, the editor's files, imported and mailed levels and
// the editor's play-test copy all use this one text form.
#include "engine/core/vec.h"
#include "game/levels/level_proof.h"
#include "game/objects/moving_mode.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game
{

// One placed object: which template, where it stands and, for traps that
// travel, the path. A new entry has every vector at (0, 0, 0) and no path.
struct LevelObjectData
{
    std::string path;
    engine::Vec3 pos;
    engine::Vec3 rot;
    engine::Vec3 scale;
    engine::Vec3 target;
    // Any 32-bit value is kept as read, so a record survives a load and save
    // unchanged; only STRAIGHT and CIRCULAR have a meaning for the flying trap.
    MovingMode movingMode = MovingMode::STRAIGHT;

    // Float members compare with ==, so 0.0 equals -0.0 here; compare bit
    // patterns where the difference matters.
    friend bool operator==(const LevelObjectData&, const LevelObjectData&) = default;
};

struct LevelData
{
    // Longest text Create accepts; level texts are a few kilobytes.
    static constexpr std::size_t MAX_TEXT_BYTES = 4u * 1024u * 1024u;
    // Deepest nesting of arrays and objects Create accepts; a level needs 4.
    static constexpr std::size_t MAX_DEPTH = 64;

    int32_t backgroundId = 0;
    std::string background;
    std::vector<LevelObjectData> objects;
    // That the level can be won (the editor's check), written as the extra
    // member "proof" after the objects. A proof that is not well formed is
    // left out with a warning line; the level reads all the same.
    std::optional<LevelProof> proof;

    // Parses a level text. Members are matched by name; absent ones keep their
    // initial values and unknown ones are ignored. Any fault (empty text, not
    // JSON, wrong member type, a number the field cannot hold, too deep, too
    // long) gives no record and one error log line naming the fault and, where
    // there is one, the member (for example "objects[3].pos.x").
    static std::optional<LevelData> Create(std::string_view source);
    // The same, but the fault goes to *error (when not null) instead of the log.
    static std::optional<LevelData> Create(std::string_view source, std::string* error);

    // The compact text: members in field order, integers for backgroundId and
    // movingMode, each float in the shortest form that reads back to the same
    // float (whole numbers as "180.0"). A float that is not finite has no JSON
    // form: it is written as 0.0 with a warning log line, so the text is always
    // valid JSON. Text that is not valid UTF-8 is written with U+FFFD in place
    // of the bad bytes, also with a warning.
    std::string ToJsonString() const;
    // The same text handed to `write` in parts, for a long record going straight to a file or stream.
    void WriteJson(const std::function<void(std::string_view)>& write) const;

    friend bool operator==(const LevelData&, const LevelData&) = default;
};

} // namespace game
