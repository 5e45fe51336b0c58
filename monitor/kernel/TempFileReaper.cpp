/*
 * Deletes queued files on one worker thread, which Delete starts lazily on first use. Delete, Hold
 * and Drain share the queue and flags under one mutex. Run pops one path at a time and deletes it
 * with the lock released, setting busy_ meanwhile. Once stopping_ is set, the thread keeps
 * deleting until the queue is empty, even while held, and only then returns to the joining
 * destructor.
 */
#include "kernel/TempFileReaper.h"

#include <windows.h>

#include <system_error>

TempFileReaper::~TempFileReaper() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
    for (const std::string& path : queue_) {  // left when the thread never ran
        DeleteFileA(path.c_str());
    }
}

void TempFileReaper::Delete(const std::string& path) {
    if (path.empty()) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable()) {
            try {
                // If the thread cannot start, this one file is deleted on the caller's thread and
                // nothing is queued.
                thread_ = std::thread(&TempFileReaper::Run, this);
            } catch (const std::system_error&) {
                DeleteFileA(path.c_str());
                return;
            }
        }
        queue_.push_back(path);
        // While held there is no notify, since the thread would only wake to find held_ set and
        // sleep again.
        if (held_) {
            return;
        }
    }
    wake_.notify_one();
}

void TempFileReaper::Hold(bool hold) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = hold;
    }
    if (!hold) {
        wake_.notify_one();
    }
}

void TempFileReaper::Drain() {
    Hold(false);
    std::unique_lock<std::mutex> lock(mutex_);
    // busy_ keeps Drain waiting for a delete the thread is doing outside the lock, after the queue
    // already looks empty.
    drained_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void TempFileReaper::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || (!held_ && !queue_.empty()); });
        if (queue_.empty()) {
            return;  // stopping, and nothing left
        }
        const std::string path = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        DeleteFileA(path.c_str());
        lock.lock();
        busy_ = false;
        if (queue_.empty()) {
            drained_.notify_all();
        }
    }
}
