#pragma once
// Whole-file writes of files the player owns (level files, the editor's
// crash copy): a write never leaves a half-written file where an old one
// was. (Reading such files: engine/core/file_read.h.)
#include <filesystem>
#include <string>
#include <string_view>

namespace engine
{

// Writes `text` to a temporary file in the same folder, flushes it to the
// disk and renames it over `file`. On any failure the temporary file is
// removed, `file` is left as it was, and the reason goes to *error.
bool WriteTextFileAtomically(const std::filesystem::path& file, std::string_view text, std::string* error = nullptr);

// The name prefix of those temporary files, so that folder listings can pass over them.
inline constexpr std::string_view TEMP_FILE_PREFIX = ".~";

} // namespace engine
