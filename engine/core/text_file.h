#pragma once
// Whole-file text reads and writes for files the player owns (level files,
// the editor's recovery copy): reads are bounded, and a write never leaves
// a half-written file where an old one was.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine
{

// The bytes of the file; nothing, with the reason in *error, when it cannot
// be opened or read or holds more than `maxBytes`.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes,
                                        std::string* error = nullptr);

// Writes `text` to a temporary file in the same folder, flushes it to the
// disk and renames it over `file`. On any failure the temporary file is
// removed, `file` is left as it was, and the reason goes to *error.
bool WriteTextFileAtomically(const std::filesystem::path& file, std::string_view text, std::string* error = nullptr);

// The name prefix of those temporary files, so that folder listings can pass over them.
inline constexpr std::string_view TEMP_FILE_PREFIX = ".~";

} // namespace engine
