// Skeletal sprites without an outside animation kit: the skeleton data a sprite carries (bones,
// slots, skins, attachment names, animations with their durations, atlas pages with their
// textures) read from the sprite's data block, and each instance's animation state over it
// (tracks, mixes, skin, attachments, slot colours, bone states). Geometry is not built here: no
// posed attachment is drawn, and a skeleton has no bounding boxes to test or draw.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CGameInstance;
class CSprite;

// The one-byte seed both texts of a skeletal sprite are scrambled with.
constexpr uint8_t kSkeletonScrambleSeed = 0x5D;
// Adds (scramble) or takes away (unscramble) the running key: key' = key * (key + 1) mod 256.
void Skeleton_Scramble(uint8_t* bytes, size_t length, bool scramble);

struct SkeletonBoneData {
    std::string name;
    int32_t parent = -1;
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SkeletonSlotData {
    std::string name;
    int32_t bone = 0;
    std::string attachment;   // setup attachment, empty for none
    float r = 1, g = 1, b = 1, a = 1;
};

struct SkeletonSkin {
    std::string name;
    // Attachment names per slot index.
    std::map<int32_t, std::vector<std::string>> attachments;
    bool Has(int32_t slot, const std::string& name) const;
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0;   // seconds: the latest key time of its timelines
};

class CSkeletonAsset {
public:
    CSkeletonAsset() = default;
    ~CSkeletonAsset();
    CSkeletonAsset(const CSkeletonAsset&) = delete;
    CSkeletonAsset& operator=(const CSkeletonAsset&) = delete;

    // A skeletal sprite's data: its version and words (versions 0 and 1: the texture's byte size,
    // width and height; version 2: the page count), then from `data` the two scrambled texts and
    // the page bytes (version 2: each page's width, height and byte size before its PNG bytes).
    // Every length is checked against `limit`, the bytes from `data` on. False, with the error
    // text, when nothing usable.
    bool LoadFromSpriteData(uint32_t version, const uint32_t* words, const uint8_t* data, uint32_t skeletonLength,
                            uint32_t atlasLength, uint32_t limit);
    // Reads the two plain texts (tests and files).
    bool LoadFromTexts(const std::string& skeleton, const std::string& atlas);
    void Destroy();
    bool IsValid() const { return m_valid; }
    const std::string& Error() const { return m_error; }

    int32_t GetAtlasPageCount() const { return int32_t(m_pageTextures.size()); }
    // The first page's texture for n <= 0 and past the last page; -1 without pages.
    int32_t GetAtlasPageTexture(int32_t n) const;

    int32_t FindAnimation(const std::string& name) const;
    int32_t FindSkin(const std::string& name) const;
    int32_t FindBone(const std::string& name) const;
    int32_t FindSlot(const std::string& name) const;
    // Seconds; 0 with a warning for an unknown name.
    float GetAnimationDuration(const char* name) const;
    // Frames at the frame rate, rounded; 0 with a warning for an unknown name.
    int32_t GetAnimationFrames(const char* name) const;

    std::vector<SkeletonBoneData> bones;
    std::vector<SkeletonSlotData> slots;
    std::vector<SkeletonSkin> skins;
    std::vector<SkeletonAnimationData> animations;
    int32_t defaultSkin = -1;

private:
    bool ReadSkeleton(const std::string& text);
    bool m_valid = false;
    std::string m_error;
    std::vector<int32_t> m_pageTextures;
};

// The frame rate frame conversions use: the game's frame rate in games with layers, else the
// current room's speed, else 30.
double Skeleton_FrameRate();

class CSkeletonAnimation {
public:
    explicit CSkeletonAnimation(const CSkeletonAsset* asset);

    // Track 0 gets the named (or first) animation; true when a mix from the one before is set,
    // else its frame goes to 0 and the answer is false (also for an unknown name).
    bool SetAnimation(const char* name);
    bool SetAnimationExt(const char* name, int32_t track);
    // The track's animation name, empty for none.
    std::string GetAnimation(int32_t track) const;
    void ClearTrack(int32_t track);
    void MixAnimations(const char* from, const char* to, float seconds);
    // Frame of the track's time at the frame rate, wrapped into the animation; 0 for none.
    double GetFrame(int32_t track) const;
    // The track time the frame gives (wrapped); answers it.
    double SetTrackFrame(int32_t track, double frame);
    // A named skin (or the default for null); an unknown name changes nothing.
    void SetSkin(const char* name);
    std::string GetSkin() const;

    // Slots: -1 / 1 / "" answers for a slot that does not exist.
    bool SetSlotColour(const char* slot, uint32_t colour);
    bool SetSlotAlpha(const char* slot, float alpha);
    int64_t GetSlotColour(const char* slot) const;
    float GetSlotAlpha(const char* slot) const;
    std::string GetAttachment(const char* slot) const;
    // Whether a skin of the data has the attachment for the slot, or it was made for this instance.
    bool FindAttachment(const char* slot, const char* name) const;
    // Null empties the slot; a name no skin has for the slot changes nothing.
    void SetAttachment(const char* slot, const char* name);

    // Local bone values scripts may change (x, y, angle, xscale, yscale).
    struct BoneState {
        float x, y, rotation, scaleX, scaleY;
    };
    BoneState* Bone(const char* name);
    // The bone's world position, angles and scales from its parents' chain.
    void WorldOf(int32_t bone, float* x, float* y, float* angleX, float* angleY, float* scaleX, float* scaleY) const;

    const CSkeletonAsset* asset;
    bool drawBounds = false;
    // Names of the attachments made from sprite frames for this instance.
    std::vector<std::string> created;
    int32_t skin = -1;

    struct Slot {
        std::string attachment;
        float r, g, b, a;
    };
    std::vector<Slot> slots;
    std::vector<BoneState> boneStates;

private:
    struct Track {
        int32_t animation = -1;
        double time = 0;
    };
    Track* TrackAt(int32_t track);
    const Track* TrackAt(int32_t track) const;
    int32_t SlotIndex(const char* name) const;
    std::vector<Track> m_tracks;
    std::map<std::pair<int32_t, int32_t>, float> m_mixes;
};

// The instance's skeleton state, made on first use when its sprite carries a valid skeleton;
// null otherwise.
CSkeletonAnimation* Skeleton_ForInstance(CGameInstance* instance);
// Frees the state an instance holds (destruction and sprite change).
void Skeleton_FreeInstance(CGameInstance* instance);
// The sprite's skeleton data, null when it is not skeletal or its data did not load.
CSkeletonAsset* Skeleton_ForSprite(const CSprite* sprite);
