// The draw batch's flush. Vertices are queued by the batch allocator; until something is queued a
// flush only sends the pending GPU state.
#include "engine/Graphics/Graphics_Batch.h"

#include "engine/Graphics/Graphics_GpuState.h"

DrawBatch g_DrawBatch;

void Batch_Flush()
{
    if (g_DrawBatch.primitiveType != -1) {
        g_DrawBatch.primitiveType = -1;
        ++g_DrawBatch.flushCount;
    }
    g_GpuState.ApplyDirty();
}
