#include "platform/Workers.h"

#include <algorithm>
#include <chrono>

namespace lumika {

Workers::~Workers() {
    AwaitAll();
}

std::shared_future<std::string> Workers::Run(Job job) {
    // Finished jobs are let go of here, so the list stays as short as the work in flight.
    std::erase_if(running_, [](const std::shared_future<std::string>& f) {
        return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    running_.push_back(std::async(std::launch::async, std::move(job)).share());
    return running_.back();
}

void Workers::AwaitAll() {
    for (const auto& job : running_) {
        job.wait();
    }
    running_.clear();
}

}  // namespace lumika
