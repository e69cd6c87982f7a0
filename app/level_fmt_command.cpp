#include "app/level_fmt_command.h"

#include "engine/core/file_read.h"
#include "game/levels/level_data.h"

#include <iostream>
#include <optional>

int RunLevelFmt(const std::string& file)
{
    return RunLevelFmt(file, std::cout, std::cerr);
}

int RunLevelFmt(const std::string& file, std::ostream& out, std::ostream& err)
{
    engine::FileRead read = engine::ReadRegularFile(file, game::LevelData::MAX_TEXT_BYTES);
    if (!read.ok())
    {
        err << "level fmt: " << file << ": " << read.error << '\n';
        return 1;
    }
    std::string fault;
    std::optional<game::LevelData> data = game::LevelData::Create(read.text, &fault);
    if (!data)
    {
        err << "level fmt: " << file << ": not a level: " << fault << '\n';
        return 1;
    }
    data->WriteJson([&out](std::string_view part) { out << part; });
    out << '\n';
    return out.good() ? 0 : 1;
}
