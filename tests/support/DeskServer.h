#pragma once
// The simulator with its desk on 127.0.0.1 and a free port, answering from
// the shipped demo data (or another data directory).
#include <memory>
#include <string>

#include "Desk.h"
#include "SimServer.h"

namespace testsupport {

class DeskServer {
  public:
    explicit DeskServer(tradesim::DeskOptions options = tradesim::DeskOptions(),
                        const std::string& dataDir = QOR_TRADESIM_DATA) {
        desk_ = tradesim::MakeDesk(dataDir, std::move(options), &loadError_);
        if (desk_) {
            sim_ = std::make_unique<SimServer>(*desk_);
        }
    }
    // The server stops (and its sessions end) before the desk goes away.
    ~DeskServer() { sim_.reset(); }

    bool Started() const { return sim_ && sim_->Started(); }
    const std::string& LoadError() const { return loadError_; }
    tradesim::Desk& desk() { return *desk_; }
    SimServer& sim() { return *sim_; }
    std::string Address() const { return sim_ ? sim_->Address() : std::string(); }

  private:
    std::string loadError_;
    std::unique_ptr<tradesim::Desk> desk_;
    std::unique_ptr<SimServer> sim_;
};

}  // namespace testsupport
