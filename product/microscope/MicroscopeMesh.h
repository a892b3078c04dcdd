#pragma once

#include <juce_opengl/juce_opengl.h>

#include "product/microscope/MicroscopeHandOver.h"

// An indexed triangle mesh of the microscope: CPU-side builds of three vertex kinds that
// cross to the OpenGL thread through hand-overs, and the two GL buffers they are uploaded
// into. The buffers exist only between createBuffers and releaseBuffers, both called on the
// OpenGL thread with the context current. A mesh that keeps its build lets it outlive them,
// so a new context draws the last build again without building it anew; one that does not
// frees each build once it is uploaded.
class MicroscopeMesh
{
public:
    // staticMesh: the renderer fills the buffers itself and drawing never takes pending
    // builds. coarseKind: the mesh draws coarse vertices instead of standard ones.
    // keepsBuild: the build taken last stays on the CPU side after its upload.
    MicroscopeMesh (bool staticMesh, bool coarseKind, bool keepsBuild) noexcept;
    ~MicroscopeMesh();

    MicroscopeMesh (const MicroscopeMesh&) = delete;
    MicroscopeMesh& operator= (const MicroscopeMesh&) = delete;

    void createBuffers();
    void releaseBuffers();

    // Takes the newest standard build, if any, and uploads it. An empty build empties the
    // buffers and leaves indexCount at 0.
    void swapAndUpload();
    // Uploads the build taken last (of the mesh's kind, standard or coarse) into new buffers.
    void uploadDrawn();
    // The same for the coarse kind and for the textured kind.
    void takeAndUploadCoarse();
    void takeAndUploadTextured();

    // Binds both buffers (and takes pending data unless static), ready for a draw.
    void bindForDrawing();

    const bool staticMesh;
    const bool coarseKind;
    const bool keepsBuild;
    MeshHandOver<StandardVertex> standard;
    MeshHandOver<CoarseVertex> coarse;
    MeshHandOver<TexturedVertex> textured;

    GLuint vertexBuffer = 0, indexBuffer = 0;
    int indexCount = 0; // OpenGL thread only: the count of the build taken last

private:
    template <typename Vertex>
    void takeAndUpload (MeshHandOver<Vertex>& handOver);
    template <typename Vertex>
    void upload (const ArrayPair<Vertex>& pair);
};
