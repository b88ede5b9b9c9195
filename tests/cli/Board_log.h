// What fake-grbl's --log file says the board received, for the tests that run tamvik-cli
// against it.
#pragma once

#include <QString>

#include <fstream>
#include <string>
#include <vector>

namespace tamvik::test {

// The lines of the file at `path` that start with `prefix`, without it and without a CR:
// with "> ", the lines the board received, in order.
inline std::vector<std::string> Lines_of(const QString &path, const std::string &prefix = "") {
    std::ifstream in(path.toStdString());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.starts_with(prefix))
            lines.push_back(line.substr(prefix.size()));
    }
    return lines;
}

} // namespace tamvik::test
