// layering_check SOURCE_ROOT MODULE_GRAPH: checks every #include of the shipped code (engine, game, content,
// app) against the layers (tools/include_rules.h). Prints each wrong-way include as "file:line: include: why"
// and exits 1 when there is one; 2 when it cannot run.
#include "tools/include_rules.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: layering_check SOURCE_ROOT MODULE_GRAPH\n");
        return 2;
    }
    const fs::path root = argv[1];
    std::ifstream graphFile(argv[2]);
    if (!graphFile)
    {
        std::fprintf(stderr, "layering_check: cannot read %s\n", argv[2]);
        return 2;
    }
    // The whole text is read at once and kept in a named string, as Parse takes a view of it. The
    // extra parentheses stop the line from declaring a function.
    const std::string graph((std::istreambuf_iterator<char>(graphFile)), std::istreambuf_iterator<char>());
    std::string error;
    std::optional<tools::IncludeRules> rules = tools::IncludeRules::Parse(graph, error);
    if (!rules)
    {
        std::fprintf(stderr, "layering_check: %s: %s\n", argv[2], error.c_str());
        return 2;
    }

    std::vector<fs::path> files;
    for (const char* layer : {"engine", "game", "content", "app"})
    {
        std::error_code ec;
        // With the error code, a missing or unreadable folder ends the walk of this layer instead
        // of throwing, and the next layer is still walked.
        for (fs::recursive_directory_iterator it(root / layer, ec), end; !ec && it != end; it.increment(ec))
        {
            const fs::path& p = it->path();
            if (it->is_regular_file() && (p.extension() == ".h" || p.extension() == ".cpp"))
            {
                files.push_back(p);
            }
        }
    }
    // Directory order is unspecified; sorting keeps the output the same from run to run.
    std::sort(files.begin(), files.end());
    // A wrong root would otherwise find nothing and pass as a clean tree.
    if (files.empty())
    {
        std::fprintf(stderr, "layering_check: no sources under %s\n", root.string().c_str());
        return 2;
    }

    // Anchored at the line start, so an include behind "//" is not matched. Group 1 is the name
    // without its quotes or brackets.
    const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    int wrong = 0;
    for (const fs::path& p : files)
    {
        // Check reads the layer from the first folder and splits at '/', so the path must be
        // relative to the root and use forward slashes on Windows too.
        const std::string file = fs::relative(p, root).generic_string();
        std::ifstream in(p);
        std::string line;
        int number = 0;
        while (std::getline(in, line))
        {
            ++number;
            std::smatch m;
            if (!std::regex_search(line, m, include))
            {
                continue;
            }
            const std::string why = rules->Check(file, m[1].str());
            if (!why.empty())
            {
                std::printf("%s:%d: %s: %s\n", file.c_str(), number, m[1].str().c_str(), why.c_str());
                ++wrong;
            }
        }
    }
    if (wrong > 0)
    {
        // The second number is the count of files scanned, not of files with a wrong include.
        std::printf("layering_check: %d wrong-way include%s in %zu files\n", wrong, wrong == 1 ? "" : "s",
                    files.size());
        return 1;
    }
    return 0;
}
