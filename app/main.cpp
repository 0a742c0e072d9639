// inkbrawl: the game. See --help.
#include "app/Options.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    auto parsed = ink::app::ParseOptions(argc, argv);
    if (parsed.exitCode >= 0) return parsed.exitCode;
    return ink::app::Run(parsed.options);
}
