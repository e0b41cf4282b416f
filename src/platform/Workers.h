#pragma once

#include <functional>
#include <future>
#include <string>
#include <vector>

namespace lumika {

// Work the game hands off the main thread (the one such job: writing a file). A job touches
// only what it was given; its result is picked up on the main thread by polling the future.
class Workers {
public:
    // A job's result: empty when it went well, else what went wrong.
    using Job = std::function<std::string()>;

    Workers() = default;
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
    // Waits for the jobs still running: none outlives the engine.
    ~Workers();

    std::shared_future<std::string> Run(Job job);
    // Blocks until every job started so far has finished.
    void AwaitAll();

private:
    std::vector<std::shared_future<std::string>> running_;
};

}  // namespace lumika
