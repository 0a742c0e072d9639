/*
 * Each helper changes something that outlives the test, namely the log sink, a registered template
 * or a folder on disk, and undoes it in its destructor.
 */
#include "support/TestEngine.h"

#include <random>
#include <utility>

namespace test {

LogCatcher::LogCatcher() {
    // The sink holds this pointer, so the catcher must stay in place while installed, and nested
    // catchers must end in reverse order.
    previous_ = eng::Log::SetSink([this](eng::LogLevel, std::string_view m) { lines_.emplace_back(m); });
}

LogCatcher::~LogCatcher() { eng::Log::SetSink(std::move(previous_)); }

int LogCatcher::Count(const std::string& fragment) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("inkbrawl-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TemplateStandIn::TemplateStandIn(std::string path, eng::Resources::Builder builder)
    : path_(std::move(path)), covered_(eng::Resources::RegisterTemplate(path_, std::move(builder))) {}

TemplateStandIn::~TemplateStandIn() { eng::Resources::RegisterTemplate(path_, std::move(covered_)); }

TempDir::~TempDir() {
    std::error_code ec;
    // With an error code the removal reports failure instead of throwing from a destructor.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace test
