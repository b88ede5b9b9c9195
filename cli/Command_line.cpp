/*
 * Sorts a command's arguments into options and plain words in one pass from left to right, guided
 * by the command's row in the table, then checks required options and the number of words. Reading
 * only fills in a reason; Usage_error is what prints it. Read_or_end joins the two and adds the
 * help, so a command has one result to test before it starts work.
 */
#include "cli/Command_line.h"

#include "cli/Console_text.h"
#include "common/Numbers.h"
#include "common/Translation.h"

namespace tamvik::cli {

namespace {

bool Is_help(std::string_view word) {
    return word == "-h" || word == "--help";
}

const Option *Option_named(const Command &command, std::string_view name) {
    for (const Option &option : command.Options)
        if (option.Name == name || (!option.Short.empty() && option.Short == name))
            return &option;
    return nullptr;
}

} // namespace

std::optional<std::string> Command_line::Value(std::string_view name) const {
    // The search runs to the end so that a later use wins: "--port 1 --port 2" gives "2".
    std::optional<std::string> value;
    for (const auto &[given, text] : Given)
        if (given == name)
            value = text;
    return value;
}

bool Command_line::Has(std::string_view name) const {
    return Value(name).has_value();
}

bool Read_command_line(const Command &command, const std::vector<std::string> &args,
                       Command_line &line, std::string &error) {
    line = {};
    bool options_ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &word = args[i];
        double number = 0;
        // Words are recognised before options, so jog's "-0.5" is not looked up as an option.
        // After "--" even "--quiet" is a word.
        if (options_ended || word == "-" || !word.starts_with("-") ||
            (command.Number_words && Locale_number_value(word, ".", number))) {
            line.Words.push_back(word);
            continue;
        }
        if (word == "--") {
            options_ended = true;
            continue;
        }
        if (Is_help(word)) {
            line.Help = true;
            // Returns before the checks below, so help can be had without the required options or
            // words.
            return true;
        }
        // Only a long option can carry its value after "=", and the first "=" splits it:
        // "--output=a=b" gives the value "a=b". With no "=", npos makes the name the whole word.
        const std::size_t equals = word.starts_with("--") ? word.find('=') : std::string::npos;
        const std::string name = word.substr(0, equals);
        const Option *option = Option_named(command, name);
        if (!option) {
            error = Fill(Tr("unknown option %1"), name);
            return false;
        }
        std::string value;
        if (option->Value.empty()) {
            if (equals != std::string::npos) {
                error = Fill(Tr("%1 takes no value"), option->Name);
                return false;
            }
        } else if (equals != std::string::npos) {
            value = word.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next word is taken whatever it looks like, which lets "--output -" work; the
            // increment keeps it from being read again.
            value = args[++i];
        } else {
            error = Fill(Tr("%1 needs a value (%2)"), option->Name, option->Value);
            return false;
        }
        // Stored under the long name, so "-q" is found by Has("--quiet").
        line.Given.emplace_back(option->Name, value);
    }
    for (const Option &option : command.Options)
        if (option.Required && !line.Has(option.Name)) {
            // TRANSLATORS: %1 is an option, %2 what its value is: "--output FILE is needed"
            error = Fill(Tr("%1 %2 is needed"), option.Name, option.Value);
            return false;
        }
    const auto words = static_cast<int>(line.Words.size());
    // A command needing an exact number of several words names them all: jog with one word says
    // "give AXIS DISTANCE" rather than a count error.
    if (command.Min_words > 1 && command.Min_words == command.Max_words &&
        words != command.Min_words) {
        // TRANSLATORS: %1 is what the command takes: "give AXIS DISTANCE"
        error = Fill(Tr("give %1"), command.Words);
        return false;
    }
    if (words < command.Min_words) {
        error = Fill(Tr("no %1 given"), command.Words);
        return false;
    }
    // A negative maximum means no limit, as for gcode's files. With a maximum of 0 the stray word
    // itself is named.
    if (command.Max_words >= 0 && words > command.Max_words) {
        error = command.Max_words == 0 ? Fill(Tr("unexpected argument %1"), line.Words.front())
                                       : Fill(Tr("more than one %1 given"), command.Words);
        return false;
    }
    return true;
}

bool Asks_for_help(const std::vector<std::string> &args) {
    for (const std::string &word : args) {
        if (word == "--")
            return false;
        if (Is_help(word))
            return true;
    }
    return false;
}

int Usage_error(const Command &command, std::string_view error) {
    Print_error("tamvik-cli " + std::string(command.Name) + ": " + std::string(error) + "\n" +
                Usage_line(command) + Fill(Tr("See tamvik-cli %1 --help."), command.Name) + "\n");
    return Exit_usage;
}

std::optional<int> Read_or_end(std::string_view name, const std::vector<std::string> &args,
                               Command_line &line) {
    // The name must be one in the table, since the result is used without a test.
    const Command &command = *Command_named(name);
    std::string error;
    if (!Read_command_line(command, args, line, error))
        return Usage_error(command, error);
    if (line.Help) {
        Print(Help_text(command));
        return Exit_success;
    }
    return std::nullopt;
}

} // namespace tamvik::cli
