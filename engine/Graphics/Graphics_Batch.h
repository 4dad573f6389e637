// The single draw batch: what is queued for the next draw, and the flush that cuts it.
#pragma once

struct GLTexture;

struct DrawBatch {
    int primitiveType = -1;       // -1 while empty
    GLTexture* texture = nullptr; // texture the queued vertices are drawn with
    int flushCount = 0;           // flushes that held a primitive type, for the debug overlay
};

extern DrawBatch g_DrawBatch;

// Draws and empties the batch, then sends pending GPU state. Called before any change the queued
// vertices must not see (render targets, texture stages, matrices, shaders).
void Batch_Flush();
