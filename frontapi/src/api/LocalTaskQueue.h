// Requests that the library answers itself: a FIFO of task records in pool
// blocks and the thread that answers them in order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "api/BufferPool.h"

namespace frontapi {

struct LocalTaskEnv;

constexpr int kQuitTaskType = 0;
constexpr size_t kLocalTaskBlockSize = 512;
constexpr size_t kLocalTaskInlinePayload = 480;

// One queued request. Records that do not fit in the block (the bank transfer
// requests) are carried in a separate allocation so they stay whole.
struct LocalTask {
    int32_t type;
    int32_t requestID;  // the caller's nRequestID
    LocalTask* next;
    uint32_t length;          // bytes of the caller's record
    unsigned char* external;  // copy of a record longer than the inline payload, else null
    alignas(8) unsigned char payload[kLocalTaskInlinePayload];

    const void* Data() const { return external != nullptr ? external : payload; }
};
static_assert(sizeof(LocalTask) <= kLocalTaskBlockSize, "a task record fits one pool block");

class LocalTaskQueue {
  public:
    using Handler = std::function<void(const LocalTask&)>;

    // Answers the tasks with AnswerLocalTask on behalf of `env`.
    explicit LocalTaskQueue(LocalTaskEnv& env, EBufferPool& pool = TaskBufferPool());
    LocalTaskQueue(Handler handler, EBufferPool& pool);
    // Stops the thread, waiting as long as it takes, and drops unanswered tasks.
    ~LocalTaskQueue();

    LocalTaskQueue(const LocalTaskQueue&) = delete;
    LocalTaskQueue& operator=(const LocalTaskQueue&) = delete;

    // Copies `length` bytes of `data` (zeros when data is null) into a task at
    // the tail of the queue. Returns 1, or 0 when no block can be had.
    int Add(int type, int requestID, const void* data, size_t length);

    // Starts the answering thread once; false when it was started before or
    // could not be created.
    bool Start();

    // Runs `hook` as the very last step of the thread, after which the thread
    // touches nothing of the queue (the hook may destroy it). Set before Start.
    void SetExitHook(std::function<void()> hook) { exitHook_ = std::move(hook); }

    // Queues the quit marker (needs no pool block): the thread ends after the
    // batch that holds it.
    void RequestStop();

    // RequestStop, then waits up to timeoutMs for the thread to finish the
    // batch that holds the marker. True when the thread has ended (or never
    // ran); false on time-out, the thread still running.
    bool StopAndJoin(unsigned timeoutMs);

    // Lets the thread run on without being joined; whoever destroys the queue
    // must make sure that it has ended (the exit hook).
    void Detach();

  private:
    void Append(LocalTask* task);
    void Run();
    void Drop(LocalTask* task);

    Handler handler_;
    EBufferPool& pool_;
    std::function<void()> exitHook_;

    std::mutex listLock_;
    std::condition_variable taskEvent_;
    bool signalled_ = false;  // auto-reset: cleared by the thread that wakes
    LocalTask* head_ = nullptr;
    LocalTask* tail_ = nullptr;
    LocalTask quitMarker_{};
    bool quitQueued_ = false;

    std::mutex startLock_;
    std::thread thread_;
    bool started_ = false;
    std::mutex doneLock_;
    std::condition_variable doneEvent_;
    bool done_ = false;
};

}  // namespace frontapi
