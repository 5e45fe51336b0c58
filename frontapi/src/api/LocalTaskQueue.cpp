/*
 * Answers queued tasks on one worker thread. Add copies each task into a pool block, with a heap
 * buffer for payloads beyond the inline array, and Append links it to a mutex-guarded list and
 * wakes the worker. Run takes the whole list at once, calls the handler for each task and frees
 * its memory. Stopping queues the in-object quit marker, then StopAndJoin waits for done_ before
 * joining.
 */
#include "api/LocalTaskQueue.h"

#include <chrono>
#include <cstring>
#include <new>

#include "api/LocalTasks.h"

namespace frontapi {

// env is captured by reference, so it must outlive the queue.
LocalTaskQueue::LocalTaskQueue(LocalTaskEnv& env, EBufferPool& pool)
    : LocalTaskQueue([&env](const LocalTask& task) { AnswerLocalTask(env, task); }, pool) {}

LocalTaskQueue::LocalTaskQueue(Handler handler, EBufferPool& pool)
    : handler_(std::move(handler)), pool_(pool) {
    quitMarker_.type = kQuitTaskType;
}

LocalTaskQueue::~LocalTaskQueue() {
    // A queue destroyed without a stop waits for the worker with no time limit. Tasks added after
    // Run's last batch are dropped unanswered.
    if (thread_.joinable()) {
        RequestStop();
        thread_.join();
    }
    LocalTask* task = head_;
    while (task != nullptr) {
        LocalTask* next = task->next;
        Drop(task);
        task = next;
    }
}

int LocalTaskQueue::Add(int type, int requestID, const void* data, size_t length) {
    // A return of 0 means nothing was queued: the pool's blocks are too small for a LocalTask, or
    // the length does not fit the 32-bit field.
    if (pool_.BlockSize() < sizeof(LocalTask) || length > UINT32_MAX) {
        return 0;
    }
    void* block = pool_.Allocate();
    if (block == nullptr) {
        return 0;
    }
    LocalTask* task = new (block) LocalTask;
    task->type = type;
    task->requestID = requestID;
    task->next = nullptr;
    task->length = static_cast<uint32_t>(length);
    task->external = nullptr;
    unsigned char* copy = task->payload;
    // If the payload buffer cannot be allocated, the block goes straight back to the pool.
    if (length > sizeof task->payload) {
        task->external = new (std::nothrow) unsigned char[length];
        if (task->external == nullptr) {
            pool_.Free(block);
            return 0;
        }
        copy = task->external;
    }
    if (length != 0) {
        if (data != nullptr) {
            std::memcpy(copy, data, length);
        } else {
            std::memset(copy, 0, length);
        }
    }
    Append(task);
    return 1;
}

void LocalTaskQueue::Append(LocalTask* task) {
    {
        std::lock_guard<std::mutex> hold(listLock_);
        if (tail_ != nullptr) {
            tail_->next = task;
        } else {
            head_ = task;
        }
        tail_ = task;
        // Setting the flag under the lock lets Run's wait predicate see the task even if the
        // notify comes before Run waits.
        signalled_ = true;
    }
    taskEvent_.notify_one();
}

void LocalTaskQueue::RequestStop() {
    {
        std::lock_guard<std::mutex> hold(listLock_);
        if (!quitQueued_) {
            // The marker lives in this object, so a drained pool cannot keep
            // the thread from ending.
            quitQueued_ = true;
            quitMarker_.next = nullptr;
            if (tail_ != nullptr) {
                tail_->next = &quitMarker_;
            } else {
                head_ = &quitMarker_;
            }
            tail_ = &quitMarker_;
        }
        signalled_ = true;
    }
    taskEvent_.notify_one();
}

void LocalTaskQueue::Drop(LocalTask* task) {
    if (task == &quitMarker_) {
        return;
    }
    delete[] task->external;
    task->~LocalTask();
    pool_.Free(task);
}

bool LocalTaskQueue::Start() {
    std::lock_guard<std::mutex> hold(startLock_);
    // started_ stays set after a failed thread start, so every later Start also returns false.
    if (started_) {
        return false;
    }
    started_ = true;
    try {
        thread_ = std::thread(&LocalTaskQueue::Run, this);
    } catch (...) {
        std::lock_guard<std::mutex> doneHold(doneLock_);
        done_ = true;  // nothing will answer; Stop must not wait
        return false;
    }
    return true;
}

void LocalTaskQueue::Run() {
    bool quit = false;
    while (!quit) {
        LocalTask* batch;
        {
            std::unique_lock<std::mutex> hold(listLock_);
            taskEvent_.wait(hold, [this] { return signalled_; });
            signalled_ = false;
            batch = head_;
            head_ = nullptr;
            tail_ = nullptr;
        }
        // The whole batch is answered, also the tasks queued after the marker.
        while (batch != nullptr) {
            LocalTask* next = batch->next;
            if (batch->type == kQuitTaskType) {
                quit = true;
            } else if (handler_) {
                handler_(*batch);
            }
            Drop(batch);
            batch = next;
        }
    }
    // The hook may destroy the queue: keep it, and notify under the lock.
    std::function<void()> hook = exitHook_;
    {
        std::lock_guard<std::mutex> hold(doneLock_);
        done_ = true;
        doneEvent_.notify_all();
    }
    if (hook) {
        hook();
    }
}

// On timeout this returns false and leaves the thread joinable, for a later call or Detach.
bool LocalTaskQueue::StopAndJoin(unsigned timeoutMs) {
    {
        std::lock_guard<std::mutex> hold(startLock_);
        if (!thread_.joinable()) {
            return true;
        }
    }
    RequestStop();
    {
        std::unique_lock<std::mutex> hold(doneLock_);
        if (!doneEvent_.wait_for(hold, std::chrono::milliseconds(timeoutMs),
                                 [this] { return done_; })) {
            return false;
        }
    }
    std::lock_guard<std::mutex> hold(startLock_);
    if (thread_.joinable()) {
        thread_.join();
    }
    return true;
}

void LocalTaskQueue::Detach() {
    std::lock_guard<std::mutex> hold(startLock_);
    if (thread_.joinable()) {
        thread_.detach();
    }
}

}  // namespace frontapi
