#include <pthread.h>

#include "platform/system/threads.h"

namespace ombly::platform::system {

namespace {

struct StackJob {
    std::string name;
    const std::function<void()>* work = nullptr;
};

void* run_stack_job(void* data) {
    auto* job = static_cast<StackJob*>(data);
    name_current_thread(job->name);
    (*job->work)();
    return nullptr;
}

}  // namespace

void name_current_thread(const std::string& name) { pthread_setname_np(pthread_self(), name.substr(0, 15).c_str()); }

bool run_on_large_stack(const std::string& name, std::size_t stack_bytes, const std::function<void()>& work) {
    StackJob job{name, &work};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stack_bytes);
    pthread_t thread;
    const int created = pthread_create(&thread, &attributes, &run_stack_job, &job);
    pthread_attr_destroy(&attributes);
    if (created != 0) return false;
    pthread_join(thread, nullptr);
    return true;
}

}  // namespace ombly::platform::system
