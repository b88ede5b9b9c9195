/*
 * Splits a command line into option values and files in one pass; fields filled before a failure
 * keep their values.
 */
#include "cli/Option_values.h"

namespace tamvik::cli {

bool Read_options(const std::vector<std::string> &args,
                  const std::vector<std::pair<const char *, std::string *>> &options,
                  std::vector<std::string> &files) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a.rfind("--", 0) != 0) {
            files.push_back(a);
            continue;
        }
        std::string *value = nullptr;
        for (const auto &[name, field] : options)
            if (a == name)
                value = field;
        // The next word is taken whatever it looks like: "--output --scale" stores "--scale" as
        // the output.
        if (!value || i + 1 >= args.size())
            return false;
        *value = args[++i];
    }
    return true;
}

} // namespace tamvik::cli
