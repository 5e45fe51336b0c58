#pragma once
// Deletes the bridge's temporary files on a thread of its own. The bridge
// writes one with every funds answer, and under Wine a delete costs about a
// millisecond of server round trips: a load of a thousand accounts would wait
// a second for them on the kernel's thread. Whatever is queued when the reaper
// is destroyed is still deleted, held or not.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

class TempFileReaper {
  public:
    TempFileReaper() = default;
    TempFileReaper(const TempFileReaper&) = delete;
    TempFileReaper& operator=(const TempFileReaper&) = delete;
    ~TempFileReaper();

    // Queues the file for deletion (an empty path is ignored); deletes it at
    // once when no thread can be started.
    void Delete(const std::string& path);
    // While held, files are queued but not deleted: a load keeps the Wine
    // server free for its own work and lets the deletes run when it is done.
    void Hold(bool hold);
    // Waits until every queued file is deleted (lets go of a hold first).
    void Drain();

  private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable drained_;
    std::deque<std::string> queue_;
    bool busy_ = false;
    bool held_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
