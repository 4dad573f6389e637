// Cameras: the matrices a view of the room is drawn through, the view rectangle they are built
// from and how they follow an instance; and the one registry that knows them by id.
#pragma once

#include <cstdint>

class IBuffer;
class CGameInstance;

class CViewCamera {
public:
    float projection[16];
    float view[16];
    float viewProjection[16];
    float inverseProjection[16];
    float inverseView[16];
    float inverseViewProjection[16];
    float viewX, viewY, viewWidth, viewHeight;
    float speedX, speedY;
    float borderX, borderY;
    float angle;
    int32_t target;
    int32_t id;
    int32_t beginScript, endScript, updateScript;
    bool is2D;
    bool viewDirty;
    bool roomCamera;
    bool keepWithRoom;

    void InitStatic();
    void Apply();
    void RebuildFromView();
    void BuildOrthoFromView(float cx, float cy);
    void BuildPerspectiveFromView(float cx, float cy);
    void Update();
    // The begin and end scripts: run under the table's script instance when set.
    void RunBeginScript();
    void RunEndScript();
    void SetProjMatrix(const float* m);
    void SetViewMatrix(const float* m);
    bool Is2D() const { return is2D; }
    void CopyFrom(const CViewCamera& other);
    void Save(IBuffer* buffer) const;
    void Load(IBuffer* buffer);

private:
    void Recompute();
};

class CCameraTable {
public:
    void Init();
    void Free();
    CViewCamera* CreateCamera();
    CViewCamera* Find(int32_t id);
    CViewCamera* GetActive() const { return m_active; }
    void SetActive(int32_t id);
    void Insert(CViewCamera* camera, int32_t id);
    CViewCamera* Clone(int32_t id);
    // A camera for a room's view entry: its rectangle, speeds, borders and followed object.
    CViewCamera* CreateFromRoomView(float x, float y, float width, float height, float speedX, float speedY,
                                    float borderX, float borderY, int32_t target);
    // Room start: the script instance (made once) and the quick list.
    void BeginRoom();
    CGameInstance* ScriptInstance() const { return m_scriptInstance; }
    void Destroy(int32_t id);
    void RefreshQuickList();
    void EndRoom();
    void Clear();
    void Save(IBuffer* buffer) const;
    void Load(IBuffer* buffer);
    int32_t Capacity() const { return m_capacity; }

private:
    void Grow(int32_t capacity);
    void DropScriptInstance();
    void FreeSlot(int32_t slot);

    CViewCamera* m_active = nullptr;
    CGameInstance* m_scriptInstance = nullptr;
    CViewCamera** m_cameras = nullptr;
    CViewCamera* m_quick[9] = {};
    int32_t m_capacity = 0;
    int32_t m_searchStart = 0;
    int32_t m_lastFound = -1;
};

extern CCameraTable g_CameraTable;
extern int32_t g_DefaultCameraId;

void Camera_RegisterFunctions();
