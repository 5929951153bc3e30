#pragma once
// One command line as both apps read it: subcommands with their own --help,
// --version with the game's version, --opt value and --opt=value. Help and
// version go to standard output (exit 0); a usage error is one line on
// standard error that names the option or command and what is allowed (exit 2).
#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace ew {

class CommandLine {
public:
    static constexpr int kUsageError = 2;

    CommandLine(const std::string& program, const std::string& description);
    CLI::App& App() { return _app; }

    // nullopt when the program goes on; otherwise the exit code, with help,
    // the version or the error already printed.
    std::optional<int> Parse(int argc, const char* const* argv);

    // "emberwing-sim play" for a parse stopped inside the play command.
    std::string CommandPath() const;
    // The one-line message for a parse error, without the program's name.
    std::string Describe(const CLI::ParseError& e) const;

    // For checks across options after parsing: prints "<command>: <message>"
    // on standard error and gives the usage-error exit code.
    int UsageError(const std::string& message) const;

private:
    const CLI::App& Deepest() const;

    CLI::App _app;
};

}  // namespace ew
