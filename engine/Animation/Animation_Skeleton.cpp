// Skeleton data read from a skeletal sprite, and per-instance animation states over it.
#include "engine/Animation/Animation_Skeleton.h"

#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_Room.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Helpers.h"

#include <json-c/json.h>

#include <algorithm>
#include <cmath>
#include <cstring>

void Skeleton_Scramble(uint8_t* bytes, size_t length, bool scramble)
{
    uint8_t key = kSkeletonScrambleSeed;
    for (size_t i = 0; i < length; ++i) {
        bytes[i] = uint8_t(scramble ? bytes[i] + key : bytes[i] - key);
        key = uint8_t(unsigned(key) * (unsigned(key) + 1u));
    }
}

bool SkeletonSkin::Has(int32_t slot, const std::string& name) const
{
    const auto it = attachments.find(slot);
    return it != attachments.end() && std::find(it->second.begin(), it->second.end(), name) != it->second.end();
}

namespace {

// A little-endian word of the block, when the block holds it.
bool Word(const uint8_t* block, uint64_t limit, uint64_t at, uint32_t* out)
{
    if (at + 4 > limit)
        return false;
    *out = uint32_t(block[at]) | uint32_t(block[at + 1]) << 8 | uint32_t(block[at + 2]) << 16 |
           uint32_t(block[at + 3]) << 24;
    return true;
}

float Number(json_object* object, const char* key, float fallback)
{
    json_object* value = nullptr;
    if (!json_object_object_get_ex(object, key, &value))
        return fallback;
    return float(json_object_get_double(value));
}

std::string Text(json_object* object, const char* key)
{
    json_object* value = nullptr;
    if (!json_object_object_get_ex(object, key, &value) || !json_object_is_type(value, json_type_string))
        return std::string();
    return json_object_get_string(value);
}

// The latest "time" of any key anywhere below the value.
double LatestTime(json_object* value)
{
    double latest = 0;
    if (json_object_is_type(value, json_type_object)) {
        json_object_object_foreach(value, key, child) {
            if (std::strcmp(key, "time") == 0 && (json_object_is_type(child, json_type_double) ||
                                                   json_object_is_type(child, json_type_int)))
                latest = std::max(latest, json_object_get_double(child));
            else
                latest = std::max(latest, LatestTime(child));
        }
    } else if (json_object_is_type(value, json_type_array)) {
        for (size_t i = 0; i < json_object_array_length(value); ++i)
            latest = std::max(latest, LatestTime(json_object_array_get_idx(value, i)));
    }
    return latest;
}

// "rrggbbaa" as four fractions.
void ReadColour(const std::string& hex, float* rgba)
{
    for (size_t i = 0; i < 4 && hex.size() >= i * 2 + 2; ++i) {
        const int hi = Hex_DigitValue(hex[i * 2]), lo = Hex_DigitValue(hex[i * 2 + 1]);
        if (hi >= 0 && lo >= 0)
            rgba[i] = float(hi * 16 + lo) / 255.0f;
    }
}

} // namespace

CSkeletonAsset::~CSkeletonAsset()
{
    Destroy();
}

void CSkeletonAsset::Destroy()
{
    for (int32_t texture : m_pageTextures)
        if (texture >= 0)
            Texture_Free(texture);
    m_pageTextures.clear();
    bones.clear();
    slots.clear();
    skins.clear();
    animations.clear();
    defaultSkin = -1;
    m_valid = false;
}

bool CSkeletonAsset::LoadFromSpriteData(uint32_t version, const uint32_t* words, const uint8_t* data,
                                        uint32_t skeletonLength, uint32_t atlasLength, uint32_t limit)
{
    Destroy();
    struct Page {
        uint64_t at;
        uint32_t width, height, size;
    };
    std::vector<Page> pages;
    uint64_t at = uint64_t(skeletonLength) + atlasLength;
    if (!data || version > 2 || at > limit) {
        m_error = "the skeleton texts run past the data";
        return false;
    }
    if (version < 2) {
        pages.push_back({at, words[1], words[2], words[0]});
    } else {
        // The page count comes from the file: each page must be there before the next is read.
        for (uint32_t n = 0; n < words[0]; ++n) {
            Page page{0, 0, 0, 0};
            if (!Word(data, limit, at, &page.width) || !Word(data, limit, at + 4, &page.height) ||
                !Word(data, limit, at + 8, &page.size)) {
                m_error = "the skeleton pages run past the data";
                return false;
            }
            page.at = at + 12;
            at = page.at + page.size;
            pages.push_back(page);
        }
    }
    for (const Page& page : pages) {
        if (page.at + page.size > limit) {
            m_error = "the skeleton pages run past the data";
            return false;
        }
    }
    const uint8_t* block = data;
    const uint64_t texts = 0;
    std::string skeleton(reinterpret_cast<const char*>(block + texts), skeletonLength);
    std::string atlas(reinterpret_cast<const char*>(block + texts + skeletonLength), atlasLength);
    Skeleton_Scramble(reinterpret_cast<uint8_t*>(skeleton.data()), skeleton.size(), false);
    Skeleton_Scramble(reinterpret_cast<uint8_t*>(atlas.data()), atlas.size(), false);
    if (!LoadFromTexts(skeleton, atlas))
        return false;
    // One texture per atlas page, the page entries taken in order (the last one serving the rest).
    const int32_t atlasPages = int32_t(m_pageTextures.size());
    m_pageTextures.clear();
    for (int32_t n = 0; n < atlasPages && !pages.empty(); ++n) {
        const Page& page = pages[std::min(size_t(n), pages.size() - 1)];
        m_pageTextures.push_back(page.size ? Texture_CreateFromPixels(int(page.width), int(page.height),
                                                                      block + page.at, int(page.size))
                                           : -1);
    }
    return true;
}

bool CSkeletonAsset::LoadFromTexts(const std::string& skeleton, const std::string& atlas)
{
    Destroy();
    // Atlas pages: each block of lines after an empty line begins with the page's name.
    int32_t pageCount = 0;
    bool blockStart = true;
    size_t from = 0;
    while (from <= atlas.size()) {
        size_t end = atlas.find('\n', from);
        if (end == std::string::npos)
            end = atlas.size();
        std::string line = atlas.substr(from, end - from);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const bool blank = line.find_first_not_of(" \t") == std::string::npos;
        if (blank) {
            blockStart = true;
        } else if (blockStart) {
            ++pageCount;
            blockStart = false;
        }
        from = end + 1;
    }
    m_pageTextures.assign(size_t(pageCount), -1);
    if (!ReadSkeleton(skeleton)) {
        m_pageTextures.clear();
        return false;
    }
    m_valid = true;
    return true;
}

bool CSkeletonAsset::ReadSkeleton(const std::string& text)
{
    json_tokener* tokener = json_tokener_new();
    json_object* root = json_tokener_parse_ex(tokener, text.c_str(), int(text.size()));
    const bool parsed = root && json_tokener_get_error(tokener) == json_tokener_success;
    json_tokener_free(tokener);
    if (!parsed || !json_object_is_type(root, json_type_object)) {
        m_error = "the skeleton text is not a JSON object";
        json_object_put(root);
        return false;
    }
    json_object* list = nullptr;
    if (json_object_object_get_ex(root, "bones", &list) && json_object_is_type(list, json_type_array)) {
        for (size_t i = 0; i < json_object_array_length(list); ++i) {
            json_object* b = json_object_array_get_idx(list, i);
            SkeletonBoneData bone;
            bone.name = Text(b, "name");
            bone.parent = FindBone(Text(b, "parent"));
            bone.length = Number(b, "length", 0);
            bone.x = Number(b, "x", 0);
            bone.y = Number(b, "y", 0);
            bone.rotation = Number(b, "rotation", 0);
            bone.scaleX = Number(b, "scaleX", 1);
            bone.scaleY = Number(b, "scaleY", 1);
            bones.push_back(bone);
        }
    }
    if (json_object_object_get_ex(root, "slots", &list) && json_object_is_type(list, json_type_array)) {
        for (size_t i = 0; i < json_object_array_length(list); ++i) {
            json_object* s = json_object_array_get_idx(list, i);
            SkeletonSlotData slot;
            slot.name = Text(s, "name");
            slot.bone = std::max(0, FindBone(Text(s, "bone")));
            slot.attachment = Text(s, "attachment");
            float rgba[4] = {1, 1, 1, 1};
            ReadColour(Text(s, "color"), rgba);
            slot.r = rgba[0];
            slot.g = rgba[1];
            slot.b = rgba[2];
            slot.a = rgba[3];
            slots.push_back(slot);
        }
    }
    // Skins: {skin: {slot: {attachment: {...}}}}.
    if (json_object_object_get_ex(root, "skins", &list) && json_object_is_type(list, json_type_object)) {
        json_object_object_foreach(list, skinName, skinSlots) {
            SkeletonSkin skin;
            skin.name = skinName;
            if (json_object_is_type(skinSlots, json_type_object)) {
                json_object_object_foreach(skinSlots, slotName, named) {
                    const int32_t slot = FindSlot(slotName);
                    if (slot < 0 || !json_object_is_type(named, json_type_object))
                        continue;
                    json_object_object_foreach(named, attachmentName, ignored) {
                        (void)ignored;
                        skin.attachments[slot].push_back(attachmentName);
                    }
                }
            }
            skins.push_back(skin);
        }
    }
    defaultSkin = FindSkin("default");
    if (json_object_object_get_ex(root, "animations", &list) && json_object_is_type(list, json_type_object)) {
        json_object_object_foreach(list, animationName, body) {
            animations.push_back({animationName, float(LatestTime(body))});
        }
    }
    json_object_put(root);
    return true;
}

int32_t CSkeletonAsset::GetAtlasPageTexture(int32_t n) const
{
    if (m_pageTextures.empty())
        return -1;
    if (n <= 0 || size_t(n) >= m_pageTextures.size())
        return m_pageTextures[0];
    return m_pageTextures[size_t(n)];
}

template <typename T>
static int32_t FindByName(const std::vector<T>& items, const std::string& name)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name)
            return int32_t(i);
    return -1;
}

int32_t CSkeletonAsset::FindAnimation(const std::string& name) const
{
    return FindByName(animations, name);
}

int32_t CSkeletonAsset::FindSkin(const std::string& name) const
{
    return FindByName(skins, name);
}

int32_t CSkeletonAsset::FindBone(const std::string& name) const
{
    return name.empty() ? -1 : FindByName(bones, name);
}

int32_t CSkeletonAsset::FindSlot(const std::string& name) const
{
    return FindByName(slots, name);
}

float CSkeletonAsset::GetAnimationDuration(const char* name) const
{
    const int32_t a = FindAnimation(name ? name : "");
    if (a < 0) {
        DebugOutput("WARNING: Could not find animation \"%s\"\n", name ? name : "");
        return 0;
    }
    return animations[size_t(a)].duration;
}

int32_t CSkeletonAsset::GetAnimationFrames(const char* name) const
{
    const int32_t a = FindAnimation(name ? name : "");
    if (a < 0) {
        DebugOutput("WARNING: Could not find animation \"%s\"\n", name ? name : "");
        return 0;
    }
    return int32_t(animations[size_t(a)].duration * Skeleton_FrameRate() + 0.5);
}

double Skeleton_FrameRate()
{
    if (LayerGameFlag)
        return g_DataFile.hasGeneral ? double(g_DataFile.general.gameSpeed) : 30.0;
    return Run_CurrentRoom ? double(Run_CurrentRoom->speed) : 30.0;
}

// ---- per-instance state

CSkeletonAnimation::CSkeletonAnimation(const CSkeletonAsset* data) : asset(data)
{
    for (const SkeletonSlotData& s : asset->slots)
        slots.push_back({s.attachment, s.r, s.g, s.b, s.a});
    for (const SkeletonBoneData& b : asset->bones)
        boneStates.push_back({b.x, b.y, b.rotation, b.scaleX, b.scaleY});
    skin = asset->defaultSkin;
    if (!asset->animations.empty())
        m_tracks.push_back({0, 0});
}

CSkeletonAnimation::Track* CSkeletonAnimation::TrackAt(int32_t track)
{
    return track >= 0 && size_t(track) < m_tracks.size() && m_tracks[size_t(track)].animation >= 0
               ? &m_tracks[size_t(track)]
               : nullptr;
}

const CSkeletonAnimation::Track* CSkeletonAnimation::TrackAt(int32_t track) const
{
    return const_cast<CSkeletonAnimation*>(this)->TrackAt(track);
}

bool CSkeletonAnimation::SetAnimationExt(const char* name, int32_t track)
{
    if (track < 0)
        return false;
    if (track > 0 && !name)
        return false;
    const int32_t animation = name ? asset->FindAnimation(name) : (asset->animations.empty() ? -1 : 0);
    if (animation < 0)
        return false;
    if (m_tracks.size() <= size_t(track))
        m_tracks.resize(size_t(track) + 1);
    Track& t = m_tracks[size_t(track)];
    const auto mix = m_mixes.find({t.animation, animation});
    const bool mixes = t.animation >= 0 && mix != m_mixes.end() && mix->second != 0;
    t.animation = animation;
    if (track != 0)
        return false;
    if (!mixes)
        t.time = 0;
    return mixes;
}

bool CSkeletonAnimation::SetAnimation(const char* name)
{
    return SetAnimationExt(name, 0);
}

std::string CSkeletonAnimation::GetAnimation(int32_t track) const
{
    const Track* t = TrackAt(track);
    return t ? asset->animations[size_t(t->animation)].name : std::string();
}

void CSkeletonAnimation::ClearTrack(int32_t track)
{
    if (track >= 0 && size_t(track) < m_tracks.size())
        m_tracks[size_t(track)] = Track{};
}

void CSkeletonAnimation::MixAnimations(const char* from, const char* to, float seconds)
{
    const int32_t a = asset->FindAnimation(from ? from : ""), b = asset->FindAnimation(to ? to : "");
    if (a >= 0 && b >= 0)
        m_mixes[{a, b}] = seconds;
}

double CSkeletonAnimation::GetFrame(int32_t track) const
{
    const Track* t = TrackAt(track);
    const double fps = Skeleton_FrameRate();
    if (!t || fps < 1)
        return 0;
    const double frames = double(asset->animations[size_t(t->animation)].duration) * fps;
    const double frame = t->time * fps;
    return frames > 0 ? frame - std::floor(frame / frames) * frames : frame;
}

double CSkeletonAnimation::SetTrackFrame(int32_t track, double frame)
{
    Track* t = TrackAt(track);
    const double fps = Skeleton_FrameRate();
    if (!t || fps < 1)
        return 0;
    const double frames = double(asset->animations[size_t(t->animation)].duration) * fps;
    if (frames > 0)
        frame -= std::floor(frame / frames) * frames;
    t->time = frame / fps;
    return t->time;
}

void CSkeletonAnimation::SetSkin(const char* name)
{
    const int32_t found = name ? asset->FindSkin(name) : asset->defaultSkin;
    if (found < 0 && name)
        return;
    skin = found;
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i].attachment = asset->slots[i].attachment;
}

std::string CSkeletonAnimation::GetSkin() const
{
    return skin >= 0 ? asset->skins[size_t(skin)].name : std::string();
}

int32_t CSkeletonAnimation::SlotIndex(const char* name) const
{
    return name ? asset->FindSlot(name) : -1;
}

bool CSkeletonAnimation::SetSlotColour(const char* slot, uint32_t colour)
{
    const int32_t s = SlotIndex(slot);
    if (s < 0)
        return false;
    Slot& d = slots[size_t(s)];
    d.r = float(colour & 0xFF) / 255.0f;
    d.g = float((colour >> 8) & 0xFF) / 255.0f;
    d.b = float((colour >> 16) & 0xFF) / 255.0f;
    return true;
}

bool CSkeletonAnimation::SetSlotAlpha(const char* slot, float alpha)
{
    const int32_t s = SlotIndex(slot);
    if (s < 0)
        return false;
    slots[size_t(s)].a = alpha;
    return true;
}

int64_t CSkeletonAnimation::GetSlotColour(const char* slot) const
{
    const int32_t s = SlotIndex(slot);
    if (s < 0)
        return -1;
    const Slot& d = slots[size_t(s)];
    auto byte = [](float f) { return uint32_t(std::clamp(f, 0.0f, 1.0f) * 255.0f); };
    return int64_t(byte(d.r) | byte(d.g) << 8 | byte(d.b) << 16 | 0xFF000000u);
}

float CSkeletonAnimation::GetSlotAlpha(const char* slot) const
{
    const int32_t s = SlotIndex(slot);
    return s < 0 ? 1.0f : slots[size_t(s)].a;
}

std::string CSkeletonAnimation::GetAttachment(const char* slot) const
{
    const int32_t s = SlotIndex(slot);
    return s < 0 ? std::string() : slots[size_t(s)].attachment;
}

bool CSkeletonAnimation::FindAttachment(const char* slot, const char* name) const
{
    const int32_t s = SlotIndex(slot);
    if (s < 0 || !name)
        return false;
    for (const SkeletonSkin& k : asset->skins)
        if (k.Has(s, name))
            return true;
    return std::find(created.begin(), created.end(), name) != created.end();
}

void CSkeletonAnimation::SetAttachment(const char* slot, const char* name)
{
    const int32_t s = SlotIndex(slot);
    if (s < 0)
        return;
    if (!name) {
        slots[size_t(s)].attachment.clear();
        return;
    }
    if (FindAttachment(slot, name))
        slots[size_t(s)].attachment = name;
}

CSkeletonAnimation::BoneState* CSkeletonAnimation::Bone(const char* name)
{
    const int32_t b = name ? asset->FindBone(name) : -1;
    return b < 0 ? nullptr : &boneStates[size_t(b)];
}

void CSkeletonAnimation::WorldOf(int32_t bone, float* x, float* y, float* angleX, float* angleY, float* scaleX,
                                 float* scaleY) const
{
    // The 2 x 2 world matrix and position, parents first.
    std::vector<int32_t> chain;
    for (int32_t b = bone; b >= 0 && chain.size() <= boneStates.size(); b = asset->bones[size_t(b)].parent)
        chain.push_back(b);
    double a = 1, b = 0, c = 0, d = 1, wx = 0, wy = 0;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const BoneState& s = boneStates[size_t(*it)];
        const double r = s.rotation * M_PI / 180.0;
        const double la = std::cos(r) * s.scaleX, lb = -std::sin(r) * s.scaleY;
        const double lc = std::sin(r) * s.scaleX, ld = std::cos(r) * s.scaleY;
        wx += a * s.x + b * s.y;
        wy += c * s.x + d * s.y;
        const double na = a * la + b * lc, nb = a * lb + b * ld, nc = c * la + d * lc, nd = c * lb + d * ld;
        a = na;
        b = nb;
        c = nc;
        d = nd;
    }
    *x = float(wx);
    *y = float(wy);
    *angleX = float(std::atan2(c, a) * 180.0 / M_PI);
    *angleY = float(std::atan2(d, b) * 180.0 / M_PI);
    *scaleX = float(std::sqrt(a * a + c * c));
    *scaleY = float(std::sqrt(b * b + d * d));
}

CSkeletonAsset* Skeleton_ForSprite(const CSprite* sprite)
{
    return sprite && sprite->skeletonAsset && sprite->skeletonAsset->IsValid() ? sprite->skeletonAsset : nullptr;
}

CSkeletonAnimation* Skeleton_ForInstance(CGameInstance* instance)
{
    if (!instance)
        return nullptr;
    if (!instance->skeleton) {
        const CSkeletonAsset* asset = Skeleton_ForSprite(Sprite_GetSprite(instance->sprite_index));
        if (asset)
            instance->skeleton = new CSkeletonAnimation(asset);
    }
    return instance->skeleton;
}

void Skeleton_FreeInstance(CGameInstance* instance)
{
    delete instance->skeleton;
    instance->skeleton = nullptr;
}
