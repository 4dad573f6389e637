// Cameras, the camera registry, camera save records and the camera_* and view_* built-ins.
#include "engine/Graphics/Graphics_Camera.h"

#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Common.h"
#include "engine/Graphics/Graphics_FrameState.h"
#include "engine/Graphics/Graphics_Matrix.h"
#include "engine/Graphics/Graphics_Transform.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_RenderTarget.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Run/Run_Room.h"
#include "engine/Script/Script_Main.h"
#include "engine/Code/Code_Value.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

CCameraTable g_CameraTable;
int32_t g_DefaultCameraId = -1;

namespace {

void FlipY(float* m)
{
    // diag(1, -1, 1, 1) applied after: the second column changes sign.
    for (int r = 0; r < 4; ++r)
        m[r * 4 + 1] = -m[r * 4 + 1];
}

CViewCamera* NewCamera()
{
    auto* camera = static_cast<CViewCamera*>(MEM_ALLOC(sizeof(CViewCamera)));
    camera->InitStatic();
    return camera;
}

// The first instance the camera follows: an instance id above 99999, else an object's (or its
// descendants') first instance that is neither destroyed nor deactivated.
CGameInstance* FollowedInstance(int32_t target)
{
    if (target > 99999) {
        CGameInstance* instance = Instance_Find(target);
        if (instance && instance->Usable())
            return instance;
    }
    CObjectType* type = Object_GetObject(target);
    if (!type)
        return nullptr;
    for (auto* node = type->allInstances.head; node; node = node->next)
        if (node->item && node->item->Usable())
            return node->item;
    return nullptr;
}

} // namespace

void CViewCamera::InitStatic()
{
    for (float* m : {projection, view, viewProjection, inverseProjection, inverseView, inverseViewProjection})
        Matrix_BuildIdentity(m);
    viewX = viewY = viewWidth = viewHeight = 0.0f;
    speedX = speedY = borderX = borderY = angle = 0.0f;
    target = -1;
    id = -1;
    beginScript = endScript = updateScript = -1;
    is2D = true;
    viewDirty = roomCamera = keepWithRoom = false;
}

void CViewCamera::Recompute()
{
    std::memcpy(inverseProjection, projection, sizeof projection);
    Matrix_Invert(inverseProjection);
    std::memcpy(inverseView, view, sizeof view);
    Matrix_Invert(inverseView);
    Matrix_Multiply(viewProjection, view, projection);
    std::memcpy(inverseViewProjection, viewProjection, sizeof viewProjection);
    Matrix_Invert(inverseViewProjection);
    const float* p = projection;
    is2D = p[1] == 0 && p[2] == 0 && p[4] == 0 && p[6] == 0 && p[8] == 0 && p[9] == 0 && p[11] == 0 && view[2] == 0 &&
           view[6] == 0;
}

void CViewCamera::SetProjMatrix(const float* m)
{
    std::memcpy(projection, m, sizeof projection);
    Recompute();
}

void CViewCamera::SetViewMatrix(const float* m)
{
    std::memcpy(view, m, sizeof view);
    Recompute();
}

void CViewCamera::BuildOrthoFromView(float cx, float cy)
{
    const float a = -angle * kDegToRad;
    Matrix_BuildLookAt(view, cx, cy, -16000.0f, cx, cy, 0.0f, std::sin(a), std::cos(a), 0.0f);
    Matrix_BuildOrtho(projection, viewWidth, viewHeight, 0.0f, 32000.0f);
    Recompute();
    viewDirty = false;
}

void CViewCamera::BuildPerspectiveFromView(float cx, float cy)
{
    const float a = -angle * kDegToRad;
    Matrix_BuildLookAt(view, cx, cy, -viewWidth, cx, cy, 0.0f, std::sin(a), std::cos(a), 0.0f);
    Matrix_BuildPerspective(projection, 1.0f, -(viewHeight / viewWidth), 1.0f, 32000.0f);
    Recompute();
    viewDirty = false;
}

void CViewCamera::RebuildFromView()
{
    const float cx = viewX + viewWidth / 2.0f;
    const float cy = viewY + viewHeight / 2.0f;
    if (projection[11] != 0.0f)
        BuildPerspectiveFromView(cx, cy);
    else
        BuildOrthoFromView(cx, cy);
}

void CViewCamera::Apply()
{
    if (viewDirty)
        RebuildFromView();
    if (projection[11] != 0.0f) {
        const CGameRoom* room = Run_CurrentRoom;
        const float w = room ? float(room->width) : 1.0f, h = room ? float(room->height) : 1.0f;
        g_LegacyView = LegacyView{0, 0, w, h, 0, false, 1.0f, 32000.0f};
    } else {
        const float* iv = inverseView;
        const float* ivp = inverseViewProjection;
        const float w = 2.0f * std::sqrt(ivp[0] * ivp[0] + ivp[1] * ivp[1] + ivp[2] * ivp[2]);
        const float h = 2.0f * std::sqrt(ivp[4] * ivp[4] + ivp[5] * ivp[5] + ivp[6] * ivp[6]);
        float c = h != 0.0f ? 2.0f * ivp[5] / h : 1.0f;
        c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
        float turn = std::acos(c);
        if (h != 0.0f && 2.0f * ivp[4] / h < 0.0f)
            turn = 2.0f * float(M_PI) - turn;
        g_LegacyView.x = iv[12] - w / 2.0f;
        g_LegacyView.y = iv[13] - h / 2.0f;
        g_LegacyView.width = w;
        g_LegacyView.height = h;
        g_LegacyView.angle = turn * 57.295776f;
    }
    Gfx_SetCullRectFromView(g_LegacyView.x, g_LegacyView.y, g_LegacyView.width, g_LegacyView.height,
                            g_LegacyView.angle);
    if (g_RenderTargetOrientation == -1) {
        Gfx_SetMatrices(nullptr, view, projection);
    } else {
        float flipped[16];
        std::memcpy(flipped, projection, sizeof flipped);
        FlipY(flipped);
        Gfx_SetMatrices(nullptr, view, flipped);
    }
}

namespace {

void RunCameraScript(int32_t script)
{
    CGameInstance* self = g_CameraTable.ScriptInstance();
    if (script < 0 || !self)
        return;
    DynValue result{};
    Script_Perform(script, self, self, 0, &result, nullptr);
    result.Destroy();
}

} // namespace

void CViewCamera::Update()
{
    if (updateScript >= 0) {
        RunCameraScript(updateScript);
    } else if (target >= 0) {
        CGameInstance* instance = FollowedInstance(target);
        const CGameRoom* room = Run_CurrentRoom;
        if (instance && room) {
            if (instance->flags & INSTANCE_BBOX_DIRTY)
                Compute_BoundingBox(instance, true);
            const float ix = std::floor(instance->x), iy = std::floor(instance->y);
            auto follow = [](float old, float at, float border, float size, float roomSize, float speed) {
                float next = old;
                if (size <= 2.0f * border)
                    next = at - size / 2.0f;
                else if (old > at - border)
                    next = at - border;
                else if (at + border > old + size)
                    next = at + border - size;
                if (next < 0.0f)
                    next = 0.0f;
                if (next + size > roomSize)
                    next = roomSize - size;
                if (speed >= 0.0f) {
                    if (next < old - speed)
                        next = old - speed;
                    else if (next > old + speed)
                        next = old + speed;
                }
                return next;
            };
            viewX = follow(viewX, ix, borderX, viewWidth, float(room->width), speedX);
            viewY = follow(viewY, iy, borderY, viewHeight, float(room->height), speedY);
            RebuildFromView();
        }
    }
    if (viewDirty)
        RebuildFromView();
}


void CViewCamera::RunBeginScript()
{
    RunCameraScript(beginScript);
}

void CViewCamera::RunEndScript()
{
    RunCameraScript(endScript);
}

void CViewCamera::CopyFrom(const CViewCamera& other)
{
    std::memcpy(projection, other.projection, sizeof projection * 6);
    viewX = other.viewX;
    viewY = other.viewY;
    viewWidth = other.viewWidth;
    viewHeight = other.viewHeight;
    angle = other.angle;
}

void CViewCamera::Save(IBuffer* buffer) const
{
    auto s32 = [&](int32_t v) { buffer->Write(buffer_s32, DynValue_Real(v)); };
    auto f32 = [&](float v) { buffer->Write(buffer_f32, DynValue_Real(v)); };
    s32(id);
    for (const float* m : {projection, view, viewProjection, inverseProjection, inverseView, inverseViewProjection})
        for (int i = 0; i < 16; ++i)
            f32(m[i]);
    for (float v : {viewX, viewY, viewWidth, viewHeight, speedX, speedY, borderX, borderY, angle})
        f32(v);
    for (int32_t v : {target, beginScript, endScript, updateScript, int32_t(is2D), int32_t(viewDirty)})
        s32(v);
}

void CViewCamera::Load(IBuffer* buffer)
{
    auto s32 = [&]() {
        DynValue v = DynValue_Real(0);
        buffer->Read(buffer_s32, v);
        return int32_t(DynValue_ToReal(v));
    };
    auto f32 = [&]() {
        DynValue v = DynValue_Real(0);
        buffer->Read(buffer_f32, v);
        return float(DynValue_ToReal(v));
    };
    id = s32();
    for (float* m : {projection, view, viewProjection, inverseProjection, inverseView, inverseViewProjection})
        for (int i = 0; i < 16; ++i)
            m[i] = f32();
    for (float* v : {&viewX, &viewY, &viewWidth, &viewHeight, &speedX, &speedY, &borderX, &borderY, &angle})
        *v = f32();
    for (int32_t* v : {&target, &beginScript, &endScript, &updateScript})
        *v = s32();
    is2D = s32() != 0;
    viewDirty = s32() != 0;
    roomCamera = keepWithRoom = false;
}

void CCameraTable::Init()
{
    Free();
    Grow(1);
}

void CCameraTable::Free()
{
    for (int32_t i = 0; i < m_capacity; ++i)
        MEM_FREE(m_cameras[i]);
    MEM_FREE(m_cameras);
    m_cameras = nullptr;
    m_capacity = 0;
    m_active = nullptr;
    m_lastFound = -1;
    m_searchStart = 0;
    DropScriptInstance();
    for (CViewCamera*& q : m_quick)
        q = nullptr;
}

void CCameraTable::Grow(int32_t capacity)
{
    MEM_GROW(m_cameras, sizeof(CViewCamera*) * size_t(capacity));
    for (int32_t i = m_capacity; i < capacity; ++i)
        m_cameras[i] = nullptr;
    m_capacity = capacity;
}

void CCameraTable::FreeSlot(int32_t slot)
{
    CViewCamera* camera = m_cameras[slot];
    if (!camera)
        return;
    if (m_active == camera)
        m_active = nullptr;
    // The quick list must never point at a freed camera.
    for (CViewCamera*& q : m_quick)
        if (q == camera)
            q = nullptr;
    if (m_lastFound == slot)
        m_lastFound = -1;
    MEM_FREE(camera);
    m_cameras[slot] = nullptr;
}

CViewCamera* CCameraTable::CreateCamera()
{
    int32_t slot = -1;
    for (int32_t i = m_searchStart; i < m_capacity; ++i) {
        if (!m_cameras[i]) {
            slot = i;
            break;
        }
    }
    if (slot < 0) {
        slot = m_capacity;
        Grow(m_capacity > 0 ? m_capacity * 2 : 1);
    }
    CViewCamera* camera = NewCamera();
    camera->id = slot;
    m_cameras[slot] = camera;
    m_lastFound = slot;
    return camera;
}

CViewCamera* CCameraTable::Find(int32_t id)
{
    if (m_lastFound >= 0 && m_lastFound < m_capacity && m_cameras[m_lastFound] && m_cameras[m_lastFound]->id == id)
        return m_cameras[m_lastFound];
    for (CViewCamera* q : m_quick)
        if (q && q->id == id)
            return q;
    if (id < 0)
        return nullptr;
    for (int32_t i = 0; i < m_capacity; ++i) {
        if (m_cameras[i] && m_cameras[i]->id == id) {
            m_lastFound = i;
            return m_cameras[i];
        }
    }
    return nullptr;
}

void CCameraTable::SetActive(int32_t id)
{
    m_active = Find(id);
}

void CCameraTable::Insert(CViewCamera* camera, int32_t id)
{
    if (id == -1) {
        CViewCamera* placed = CreateCamera();
        const int32_t slot = placed->id;
        MEM_FREE(placed);
        camera->id = slot;
        m_cameras[slot] = camera;
        return;
    }
    if (id < 0)
        return;
    if (id >= m_capacity) {
        int32_t capacity = m_capacity * 2;
        if (capacity <= id)
            capacity = id + 16;
        Grow(capacity);
    }
    FreeSlot(id);
    camera->id = id;
    m_cameras[id] = camera;
}

CViewCamera* CCameraTable::Clone(int32_t id)
{
    const CViewCamera* source = Find(id);
    if (!source)
        return nullptr;
    const CViewCamera copy = *source;
    CViewCamera* camera = CreateCamera();
    camera->viewX = copy.viewX;
    camera->viewY = copy.viewY;
    camera->viewWidth = copy.viewWidth;
    camera->viewHeight = copy.viewHeight;
    camera->speedX = copy.speedX;
    camera->speedY = copy.speedY;
    camera->borderX = copy.borderX;
    camera->borderY = copy.borderY;
    camera->angle = copy.angle;
    camera->target = copy.target;
    camera->beginScript = copy.beginScript;
    camera->endScript = copy.endScript;
    camera->updateScript = copy.updateScript;
    camera->SetViewMatrix(copy.view);
    camera->SetProjMatrix(copy.projection);
    camera->roomCamera = true;
    camera->keepWithRoom = copy.keepWithRoom;
    return camera;
}

void CCameraTable::Destroy(int32_t id)
{
    CViewCamera* camera = Find(id);
    if (camera)
        FreeSlot(camera->id);
}

void CCameraTable::RefreshQuickList()
{
    m_quick[0] = g_DefaultCameraId >= 0 ? Find(g_DefaultCameraId) : nullptr;
    const CGameRoom* room = Run_CurrentRoom;
    for (int v = 0; v < 8; ++v) {
        const int32_t id = room ? room->views[v].camera : -1;
        m_quick[v + 1] = nullptr;
        m_quick[v + 1] = id >= 0 ? Find(id) : nullptr;
    }
}

CViewCamera* CCameraTable::CreateFromRoomView(float x, float y, float width, float height, float speedX, float speedY,
                                              float borderX, float borderY, int32_t target)
{
    CViewCamera* camera = CreateCamera();
    camera->viewX = x;
    camera->viewY = y;
    camera->viewWidth = width;
    camera->viewHeight = height;
    camera->speedX = speedX;
    camera->speedY = speedY;
    camera->borderX = borderX;
    camera->borderY = borderY;
    camera->angle = 0.0f;
    camera->target = target;
    camera->BuildOrthoFromView(x + width / 2.0f, y + height / 2.0f);
    return camera;
}

void CCameraTable::BeginRoom()
{
    if (!m_scriptInstance)
        m_scriptInstance = new CGameInstance(0, -1, false, 0.0f, 0.0f);
    RefreshQuickList();
}

void CCameraTable::DropScriptInstance()
{
    delete m_scriptInstance;
    m_scriptInstance = nullptr;
}

void CCameraTable::EndRoom()
{
    DropScriptInstance();
    for (int32_t i = m_searchStart; i < m_capacity; ++i)
        if (m_cameras[i] && m_cameras[i]->roomCamera && !m_cameras[i]->keepWithRoom)
            FreeSlot(i);
    for (CViewCamera*& q : m_quick)
        q = nullptr;
}

void CCameraTable::Clear()
{
    for (int32_t i = 0; i < m_capacity; ++i)
        FreeSlot(i);
    m_active = nullptr;
    m_lastFound = -1;
    DropScriptInstance();
}

void CCameraTable::Save(IBuffer* buffer) const
{
    buffer->Write(buffer_s32, DynValue_Real(m_capacity));
    for (int32_t i = 0; i < m_capacity; ++i) {
        const int32_t present = m_cameras[i] ? 1 : 0;
        buffer->Write(buffer_s32, DynValue_Real(present));
        if (present)
            m_cameras[i]->Save(buffer);
    }
}

void CCameraTable::Load(IBuffer* buffer)
{
    Clear();
    DynValue v = DynValue_Real(0);
    buffer->Read(buffer_s32, v);
    const int32_t capacity = int32_t(DynValue_ToReal(v));
    for (int32_t i = 0; i < capacity; ++i) {
        DynValue present = DynValue_Real(0);
        // A record cut short ends the table rather than reading past the buffer.
        if (buffer->Read(buffer_s32, present) != 0)
            return;
        if (DynValue_ToReal(present) == 0)
            continue;
        CViewCamera* camera = NewCamera();
        camera->Load(buffer);
        if (camera->id < 0 || camera->id > 0xFFFF) {
            MEM_FREE(camera);
            return;
        }
        Insert(camera, camera->id);
    }
}

// ---- built-ins

namespace {

bool CountIs(const char* name, int32_t argc, int32_t wanted)
{
    if (argc == wanted)
        return true;
    char message[96];
    std::snprintf(message, sizeof message, "%s() - wrong number of arguments", name);
    Error_Show(message, false);
    return false;
}

// The camera of argument 0 for a built-in of a fixed count; null after the count message or for
// an unknown id.
CViewCamera* CameraArg(const char* name, DynValue* result, int32_t argc, DynValue* args, int32_t wanted)
{
    Result_SetReal(result, -1.0);
    if (!CountIs(name, argc, wanted))
        return nullptr;
    return g_CameraTable.Find(QVGI32(args, 0));
}

void ReturnMatrix(DynValue* result, const float* m)
{
    result->Destroy();
    *result = DynValue_Undefined();
    for (int i = 0; i < 16; ++i)
        DynValue::SetIndexed(*result, DynValue_Real(m[i]), i);
}

bool MatrixArg(const char* name, const DynValue& value, float* out)
{
    char message[96];
    if (value.Kind() != KIND_ARRAY || !value.arr || value.arr->rowCount < 1) {
        std::snprintf(message, sizeof message, "%s() - array invalid (has it been created properly?)", name);
        Error_ShowRuntime(message, false);
        return false;
    }
    const ArrayRow& row = value.arr->rows[0];
    if (row.length != 16) {
        std::snprintf(message, sizeof message, "%s() - must be 16 entries in array", name);
        Error_ShowRuntime(message, false);
        return false;
    }
    for (int i = 0; i < 16; ++i)
        out[i] = float(DynValue_ToReal(row.elements[i]));
    return true;
}

BUILTIN(F_CameraCreate)
{
    Result_SetReal(result, -1.0);
    if (argc != 0) {
        Error_Show("camera_create() - doesn't take any arguments", false);
        return;
    }
    Result_SetReal(result, g_CameraTable.CreateCamera()->id);
}

BUILTIN(F_CameraCreateView)
{
    Result_SetReal(result, -1.0);
    if (argc < 4) {
        Error_Show("camera_create_view() - must have at least 4 arguments", false);
        return;
    }
    if (argc > 10) {
        CountIs("camera_create_view", argc, 10);
        return;
    }
    CViewCamera* camera = g_CameraTable.CreateCamera();
    camera->viewX = QVGF(args, 0);
    camera->viewY = QVGF(args, 1);
    camera->viewWidth = QVGF(args, 2);
    camera->viewHeight = QVGF(args, 3);
    camera->angle = argc > 4 ? QVGF(args, 4) : 0.0f;
    camera->target = argc > 5 ? QVGI32(args, 5) : -1;
    camera->speedX = argc > 6 ? QVGF(args, 6) : -1.0f;
    camera->speedY = argc > 7 ? QVGF(args, 7) : -1.0f;
    camera->borderX = argc > 8 ? QVGF(args, 8) : 0.0f;
    camera->borderY = argc > 9 ? QVGF(args, 9) : 0.0f;
    camera->RebuildFromView();
    Result_SetReal(result, camera->id);
}

BUILTIN(F_CameraDestroy)
{
    if (CameraArg("camera_destroy", result, argc, args, 1))
        g_CameraTable.Destroy(QVGI32(args, 0));
}

BUILTIN(F_CameraApply)
{
    if (CViewCamera* camera = CameraArg("camera_apply", result, argc, args, 1))
        camera->Apply();
}

BUILTIN(F_CameraGetActive)
{
    const CViewCamera* active = g_CameraTable.GetActive();
    Result_SetReal(result, active ? active->id : -1);
}

BUILTIN(F_CameraGetDefault)
{
    const CViewCamera* camera = g_DefaultCameraId >= 0 ? g_CameraTable.Find(g_DefaultCameraId) : nullptr;
    Result_SetReal(result, camera ? camera->id : -1);
}

BUILTIN(F_CameraSetDefault)
{
    const int32_t id = argc > 0 ? QVGI32(args, 0) : -1;
    if (g_CameraTable.Find(id))
        g_DefaultCameraId = id;
}

BUILTIN(F_CameraSetViewMat)
{
    CViewCamera* camera = CameraArg("camera_set_view_mat", result, argc, args, 2);
    float m[16];
    if (!camera || !MatrixArg("camera_set_view_mat", args[1], m))
        return;
    if (camera->viewDirty)
        camera->RebuildFromView();
    camera->SetViewMatrix(m);
}

BUILTIN(F_CameraSetProjMat)
{
    CViewCamera* camera = CameraArg("camera_set_proj_mat", result, argc, args, 2);
    float m[16];
    if (!camera || !MatrixArg("camera_set_proj_mat", args[1], m))
        return;
    if (camera->viewDirty)
        camera->RebuildFromView();
    camera->SetProjMatrix(m);
}

BUILTIN(F_CameraGetViewMat)
{
    CViewCamera* camera = CameraArg("camera_get_view_mat", result, argc, args, 1);
    if (!camera)
        return;
    if (camera->viewDirty)
        camera->RebuildFromView();
    ReturnMatrix(result, camera->view);
}

BUILTIN(F_CameraGetProjMat)
{
    CViewCamera* camera = CameraArg("camera_get_proj_mat", result, argc, args, 1);
    if (!camera)
        return;
    if (camera->viewDirty)
        camera->RebuildFromView();
    float m[16];
    std::memcpy(m, camera->projection, sizeof m);
    if (g_RenderTargetOrientation == 1)
        FlipY(m);
    ReturnMatrix(result, m);
}

// Plain fields: one table of getters and setters.
struct CameraField {
    const char* getter;
    const char* setter;
    int32_t setterCount;
    float CViewCamera::*first;
    float CViewCamera::*second;   // null for setters of one value
    bool marksDirty;
};

const CameraField kFields[] = {
    {"camera_get_view_x", "camera_set_view_pos", 3, &CViewCamera::viewX, &CViewCamera::viewY, true},
    {"camera_get_view_y", nullptr, 0, &CViewCamera::viewY, nullptr, false},
    {"camera_get_view_width", "camera_set_view_size", 3, &CViewCamera::viewWidth, &CViewCamera::viewHeight, true},
    {"camera_get_view_height", nullptr, 0, &CViewCamera::viewHeight, nullptr, false},
    {"camera_get_view_speed_x", "camera_set_view_speed", 3, &CViewCamera::speedX, &CViewCamera::speedY, false},
    {"camera_get_view_speed_y", nullptr, 0, &CViewCamera::speedY, nullptr, false},
    {"camera_get_view_border_x", "camera_set_view_border", 3, &CViewCamera::borderX, &CViewCamera::borderY, false},
    {"camera_get_view_border_y", nullptr, 0, &CViewCamera::borderY, nullptr, false},
    {"camera_get_view_angle", "camera_set_view_angle", 2, &CViewCamera::angle, nullptr, true},
};

struct CameraIntField {
    const char* getter;
    const char* setter;
    int32_t CViewCamera::*field;
};

const CameraIntField kIntFields[] = {
    {"camera_get_view_target", "camera_set_view_target", &CViewCamera::target},
    {"camera_get_update_script", "camera_set_update_script", &CViewCamera::updateScript},
    {"camera_get_begin_script", "camera_set_begin_script", &CViewCamera::beginScript},
    {"camera_get_end_script", "camera_set_end_script", &CViewCamera::endScript},
};

template <int N>
BUILTIN(F_FieldGet)
{
    const CameraField& f = kFields[N];
    if (const CViewCamera* camera = CameraArg(f.getter, result, argc, args, 1))
        Result_SetReal(result, camera->*f.first);
}

template <int N>
BUILTIN(F_FieldSet)
{
    const CameraField& f = kFields[N];
    CViewCamera* camera = CameraArg(f.setter, result, argc, args, f.setterCount);
    if (!camera)
        return;
    camera->*f.first = QVGF(args, 1);
    if (f.second)
        camera->*f.second = QVGF(args, 2);
    if (f.marksDirty)
        camera->viewDirty = true;
}

template <int N>
BUILTIN(F_IntGet)
{
    const CameraIntField& f = kIntFields[N];
    if (const CViewCamera* camera = CameraArg(f.getter, result, argc, args, 1))
        Result_SetReal(result, camera->*f.field);
}

template <int N>
BUILTIN(F_IntSet)
{
    const CameraIntField& f = kIntFields[N];
    if (CViewCamera* camera = CameraArg(f.setter, result, argc, args, 2))
        camera->*f.field = QVGI32(args, 1);
}

// ---- view_* built-ins: the current room's view record, view 0 for an index outside 0..7.

RoomViewRecord* ViewArg(DynValue* args)
{
    if (!Run_CurrentRoom)
        return nullptr;
    int32_t index = QVGI32(args, 0);
    if (index < 0 || index >= ROOM_RECORDS)
        index = 0;
    return &Run_CurrentRoom->views[index];
}

struct ViewIntField {
    const char* getter;
    const char* setter;
    int32_t RoomViewRecord::*field;
    bool marksCull;
};

const ViewIntField kViewFields[] = {
    {"view_get_xport", "view_set_xport", &RoomViewRecord::xport, true},
    {"view_get_yport", "view_set_yport", &RoomViewRecord::yport, true},
    {"view_get_wport", "view_set_wport", &RoomViewRecord::wport, true},
    {"view_get_hport", "view_set_hport", &RoomViewRecord::hport, true},
    {"view_get_surface_id", "view_set_surface_id", &RoomViewRecord::surfaceId, false},
    {"view_get_camera", "view_set_camera", &RoomViewRecord::camera, false},
};

template <int N>
BUILTIN(F_ViewGet)
{
    if (const RoomViewRecord* view = ViewArg(args))
        Result_SetReal(result, view->*kViewFields[N].field);
}

template <int N>
BUILTIN(F_ViewSet)
{
    RoomViewRecord* view = ViewArg(args);
    if (!view)
        return;
    view->*kViewFields[N].field = int32_t(std::nearbyint(QVGR(args, 1)));
    if (kViewFields[N].marksCull)
        Gfx_MarkCullRectDirty();
}

BUILTIN(F_ViewGetVisible)
{
    if (const RoomViewRecord* view = ViewArg(args))
        Result_SetReal(result, view->visible ? 1.0 : 0.0);
}

BUILTIN(F_ViewSetVisible)
{
    if (RoomViewRecord* view = ViewArg(args))
        view->visible = std::nearbyint(QVGR(args, 1)) > 0;
}

template <int... N>
void RegisterCameraFields(std::integer_sequence<int, N...>)
{
    ((Code_Function_Add(kFields[N].getter, F_FieldGet<N>, -1),
      kFields[N].setter ? Code_Function_Add(kFields[N].setter, F_FieldSet<N>, -1) : void()),
     ...);
}

template <int... N>
void RegisterIntFields(std::integer_sequence<int, N...>)
{
    ((Code_Function_Add(kIntFields[N].getter, F_IntGet<N>, -1), Code_Function_Add(kIntFields[N].setter, F_IntSet<N>, -1)),
     ...);
}

template <int... N>
void RegisterViewFields(std::integer_sequence<int, N...>)
{
    ((Code_Function_Add(kViewFields[N].getter, F_ViewGet<N>, 1), Code_Function_Add(kViewFields[N].setter, F_ViewSet<N>, 2)),
     ...);
}

} // namespace

void Camera_RegisterFunctions()
{
    Code_Function_Add("camera_create", F_CameraCreate, -1);
    Code_Function_Add("camera_create_view", F_CameraCreateView, -1);
    Code_Function_Add("camera_destroy", F_CameraDestroy, -1);
    Code_Function_Add("camera_apply", F_CameraApply, -1);
    Code_Function_Add("camera_get_active", F_CameraGetActive, -1);
    Code_Function_Add("camera_get_default", F_CameraGetDefault, -1);
    Code_Function_Add("camera_set_default", F_CameraSetDefault, -1);
    Code_Function_Add("camera_set_view_mat", F_CameraSetViewMat, -1);
    Code_Function_Add("camera_set_proj_mat", F_CameraSetProjMat, -1);
    Code_Function_Add("camera_get_view_mat", F_CameraGetViewMat, -1);
    Code_Function_Add("camera_get_proj_mat", F_CameraGetProjMat, -1);
    RegisterCameraFields(std::make_integer_sequence<int, int(sizeof kFields / sizeof kFields[0])>{});
    RegisterIntFields(std::make_integer_sequence<int, int(sizeof kIntFields / sizeof kIntFields[0])>{});
    Code_Function_Add("view_get_visible", F_ViewGetVisible, 1);
    Code_Function_Add("view_set_visible", F_ViewSetVisible, 2);
    RegisterViewFields(std::make_integer_sequence<int, int(sizeof kViewFields / sizeof kViewFields[0])>{});
}
