// Records of the paths (PATH) and the time lines (TMLN).
#include "engine/Runner/Runner_FormLayout.h"
#include "engine/Runner/Runner_FormReader.h"
#include "engine/Runner/Runner_FormRecords.h"

namespace {

bool ParsePath(CChunkReader& r, uint32_t at, DataFilePath& p)
{
    p.name = r.String(at + kPATH_Name);
    p.kind = r.I32(at + kPATH_Kind);
    p.closed = r.I32(at + kPATH_Closed) != 0;
    p.precision = r.I32(at + kPATH_Precision);
    const uint32_t count = r.U32(at + kPATH_PointCount);
    if (!r.CheckCount(count, uint64_t(at) + kPATH_Points, kPATH_PointSize) || !r.Spend(count))
        return false;
    p.pointCount = count;
    p.points = Form_AllocArray<float>(uint64_t(count) * 3);
    for (uint64_t i = 0; i < uint64_t(count) * 3; i++)
        p.points[i] = r.F32(at + kPATH_Points + i * 4);
    return r.Ok();
}

// A moment's code is that of the first action of its list, as for object events.
int32_t FirstActionCode(CChunkReader& r, uint32_t list)
{
    if (list == 0 || r.Count(list, kList_EntrySize) == 0)
        return -1;
    const uint32_t action = r.ListOffset(list, 0);
    return action != 0 ? r.I32(uint64_t(action) + kAction_CodeIndex) : -1;
}

bool ParseTimeLine(CChunkReader& r, uint32_t at, DataFileTimeLine& t)
{
    t.name = r.String(at + kTMLN_Name);
    const uint32_t count = r.Count(at + kTMLN_MomentCount, kTMLN_MomentSize);
    if (!r.Spend(count))
        return false;
    t.momentCount = count;
    t.moments = Form_AllocArray<DataFileMoment>(count);
    for (uint32_t i = 0; i < count && r.Ok(); i++) {
        const uint64_t pair = uint64_t(at) + kTMLN_Moments + uint64_t(i) * kTMLN_MomentSize;
        t.moments[i].time = r.I32(pair);
        t.moments[i].codeIndex = FirstActionCode(r, r.Offset(pair + 4));
    }
    return r.Ok();
}

} // namespace

bool Form_ParsePaths(CChunkReader& r, DataFilePath*& paths, uint32_t& count)
{
    count = r.Count(r.Start(), kList_EntrySize);
    paths = Form_AllocArray<DataFilePath>(count);
    for (uint32_t i = 0; i < count && r.Ok(); i++) {
        const uint32_t at = r.ListOffset(r.Start(), i);
        if (at != 0 && ParsePath(r, at, paths[i]))
            paths[i].present = true;
    }
    return r.Ok();
}

bool Form_ParseTimeLines(CChunkReader& r, DataFileTimeLine*& timeLines, uint32_t& count)
{
    count = r.Count(r.Start(), kList_EntrySize);
    timeLines = Form_AllocArray<DataFileTimeLine>(count);
    for (uint32_t i = 0; i < count && r.Ok(); i++) {
        const uint32_t at = r.ListOffset(r.Start(), i);
        if (at != 0 && ParseTimeLine(r, at, timeLines[i]))
            timeLines[i].present = true;
    }
    return r.Ok();
}
