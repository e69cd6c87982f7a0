#include "app/level_fmt_command.h"

#include "game/levels/level_data.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <system_error>

namespace
{

// Reads at most one byte more than a level may have, so a huge file (or an
// endless device) is refused without reading it all. Empty on success.
std::string ReadLevelFile(const std::string& file, std::string& text)
{
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found)
    {
        return "no such file";
    }
    if (status.type() == std::filesystem::file_type::directory)
    {
        return "is a directory";
    }
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        return std::string("cannot be opened (") + std::strerror(errno) + ")";
    }
    constexpr std::size_t LIMIT = game::LevelData::MAX_TEXT_BYTES;
    text.resize(LIMIT + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad())
    {
        return std::string("cannot be read (") + std::strerror(errno) + ")";
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > LIMIT)
    {
        return "is larger than the limit of " + std::to_string(LIMIT) + " bytes";
    }
    return {};
}

} // namespace

int RunLevelFmt(const std::string& file)
{
    return RunLevelFmt(file, std::cout, std::cerr);
}

int RunLevelFmt(const std::string& file, std::ostream& out, std::ostream& err)
{
    std::string text;
    if (std::string fault = ReadLevelFile(file, text); !fault.empty())
    {
        err << "level fmt: " << file << ": " << fault << '\n';
        return 1;
    }
    std::string fault;
    std::optional<game::LevelData> data = game::LevelData::Create(text, &fault);
    if (!data)
    {
        err << "level fmt: " << file << ": not a level: " << fault << '\n';
        return 1;
    }
    out << data->ToJsonString() << '\n';
    return out.good() ? 0 : 1;
}
