/*
 * Moves finished builds from the hand-overs into one vertex and one index buffer and binds them
 * for drawing. The buffers must be created before an upload. For a mesh that is not static,
 * bindForDrawing takes the newest build of its kind on the way; the textured kind is taken only by
 * its own call.
 */
#include "product/microscope/MicroscopeMesh.h"

using namespace juce::gl;

MicroscopeMesh::MicroscopeMesh (bool isStatic, bool isCoarse, bool keeps) noexcept
    : staticMesh (isStatic), coarseKind (isCoarse), keepsBuild (keeps)
{
}

MicroscopeMesh::~MicroscopeMesh()
{
    // Buffers are released on the OpenGL thread before the mesh goes; a mesh that still has
    // them here has lost its context, and the context's teardown frees them.
    jassert (vertexBuffer == 0 && indexBuffer == 0);
}

void MicroscopeMesh::createBuffers()
{
    // Buffers that exist are kept, so a repeated call does not leak names.
    if (vertexBuffer == 0)
        glGenBuffers (1, &vertexBuffer);
    if (indexBuffer == 0)
        glGenBuffers (1, &indexBuffer);
}

void MicroscopeMesh::releaseBuffers()
{
    if (vertexBuffer != 0)
        glDeleteBuffers (1, &vertexBuffer);
    if (indexBuffer != 0)
        glDeleteBuffers (1, &indexBuffer);
    // Zero marks them as gone, which createBuffers and the destructor's check rely on.
    vertexBuffer = indexBuffer = 0;
}

template <typename Vertex>
void MicroscopeMesh::upload (const ArrayPair<Vertex>& pair)
{
    // Read before indexCount is overwritten, so an already empty mesh skips the GL calls below.
    const auto hadData = indexCount > 0;
    indexCount = pair.indices.size();
    if (pair.vertices.isEmpty())
    {
        // The driver's copy of a groove let go goes too.
        if (hadData)
        {
            glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
            glBufferData (GL_ARRAY_BUFFER, 0, nullptr, GL_STATIC_DRAW);
            glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
            glBufferData (GL_ELEMENT_ARRAY_BUFFER, 0, nullptr, GL_STATIC_DRAW);
        }
        return;
    }
    glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData (GL_ARRAY_BUFFER, (GLsizeiptr) ((size_t) pair.vertices.size() * sizeof (Vertex)), pair.vertices.begin(),
                  GL_STATIC_DRAW);
    glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData (GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr) ((size_t) indexCount * sizeof (std::uint32_t)), pair.indices.begin(),
                  GL_STATIC_DRAW);
}

template <typename Vertex>
void MicroscopeMesh::takeAndUpload (MeshHandOver<Vertex>& handOver)
{
    if (auto* pair = handOver.take())
    {
        upload (*pair);
        // glBufferData has copied the data by now, so the CPU side can go. This empties the drawn
        // pair too, and a later uploadDrawn then sets indexCount to 0.
        if (! keepsBuild)
            pair->release();
    }
}

void MicroscopeMesh::uploadDrawn()
{
    if (coarseKind)
        upload (coarse.drawnPair());
    else
        upload (standard.drawnPair());
}

void MicroscopeMesh::swapAndUpload() { takeAndUpload (standard); }
void MicroscopeMesh::takeAndUploadCoarse() { takeAndUpload (coarse); }
void MicroscopeMesh::takeAndUploadTextured() { takeAndUpload (textured); }

void MicroscopeMesh::bindForDrawing()
{
    glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    // Taking a build may change indexCount, so a draw must read it after this call.
    if (! staticMesh)
    {
        if (coarseKind)
            takeAndUploadCoarse();
        else
            swapAndUpload();
        glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
        glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    }
}
