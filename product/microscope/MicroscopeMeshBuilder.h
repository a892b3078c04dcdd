#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "product/microscope/MicroscopeMesh.h"
#include "product/microscope/MicroscopeMeshBuilders.h"

// Builds the groove ribbon and the disc model on a thread of its own, so that a long side
// (a disc model of hundreds of thousands of points) never holds the message thread. The
// builds cross to the OpenGL thread through the meshes' hand-overs.
class MicroscopeMeshBuilder
{
public:
    // What to build: the ribbon of the first count groove points in a detail, or
    // the disc model of the coarse points on a disc. The points are shared, never copied.
    // Groove mode without points lets go of the ribbon: an empty build replaces it.
    struct Request
    {
        bool grooveMode = true;
        std::shared_ptr<const GroovePoints> groovePoints;
        std::size_t count = 0;
        GrooveRibbonDetail detail;
        std::shared_ptr<const std::vector<CoarseModelPoint>> coarsePoints;
        DiscModelGeometry geometry;
    };

    // built runs on the builder's thread after each build is published.
    MicroscopeMeshBuilder (MicroscopeMesh& grooveMesh, MicroscopeMesh& discModelMesh, std::function<void()> built);
    ~MicroscopeMeshBuilder();

    // Any thread: a request replaces one that has not started yet.
    void request (Request next);

    // Waits until every request made so far is built (for tests and benchmarks).
    void waitUntilIdle();

private:
    void run();
    void buildRibbon (const Request& job);

    MicroscopeMesh& groove;
    MicroscopeMesh& discModel;
    std::function<void()> onBuilt;

    std::mutex lock;
    std::condition_variable changed;
    std::optional<Request> pending;
    bool building = false, stopping = false;
    std::thread thread;
};
