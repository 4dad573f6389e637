// The stand-in data file, chunk by chunk in the game's file order.
#include "standin/generator/Standin_Data.h"

#include "standin/generator/Standin_Art.h"
#include "tools/datafile/DataFile_Writer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

constexpr int kPageSize = 1024;
constexpr int kViewWidth = 480, kViewHeight = 270;
constexpr int kWindowWidth = 960, kWindowHeight = 540;
constexpr int32_t kFirstInstanceId = 100001;
// Larger sprites (full-screen art) collide by their bounding box: their masks would be most of the file.
constexpr int kMaskAreaLimit = 256 * 256;

// Sprites the game expects alone on a page of exactly their size, drawn at full size.
bool OwnPage(const std::string& name)
{
    return name == "spr_bezelback2" || name == "bg_IN_01_brokenshallows_Overlay";
}

// Scales a size down so neither side exceeds the thumbnail size.
void Thumbnail(int width, int height, int& w, int& h)
{
    const int longest = std::max(width, height);
    if (longest <= kStandinThumbnail) {
        w = width;
        h = height;
        return;
    }
    w = std::max(1, width * kStandinThumbnail / longest);
    h = std::max(1, height * kStandinThumbnail / longest);
}

class CBuilder {
public:
    explicit CBuilder(const StandinManifest& m) : m_m(m), m_packer(kPageSize) {}

    std::vector<uint8_t> Build(const std::vector<std::vector<uint8_t>>& oggs);

private:
    const StandinManifest& m_m;
    CStandinPacker m_packer;
    std::vector<DFRegion> m_regions;
    CDataFileWriter m_w;

    // A region for an image drawn into a target of width x height.
    int32_t AddRegion(const StandinImage& image, int page, int x, int y, int width, int height)
    {
        DFRegion r;
        r.x = int16_t(x);
        r.y = int16_t(y);
        r.width = int16_t(image.width);
        r.height = int16_t(image.height);
        r.targetWidth = r.boundingWidth = int16_t(width);
        r.targetHeight = r.boundingHeight = int16_t(height);
        r.page = int16_t(page);
        m_regions.push_back(r);
        return int32_t(m_regions.size()) - 1;
    }
    int32_t Place(const StandinImage& image, int width, int height)
    {
        int page, x, y;
        m_packer.Place(image, page, x, y);
        return AddRegion(image, page, x, y, width, height);
    }

    void General();
    void Extensions();
    void Sounds();
    void Sprites();
    void Backgrounds();
    void Scripts();
    void Shaders();
    void Fonts();
    void Objects();
    void Rooms();
};

void CBuilder::General()
{
    DFGeneral g;
    g.fileName = "FarglowRover";
    g.displayName = "FarglowRover";
    g.windowWidth = kWindowWidth;
    g.windowHeight = kWindowHeight;
    g.gameSpeed = 60;
    g.lastInstanceId = kFirstInstanceId - 1;
    for (size_t i = 0; i < m_m.rooms.size(); i++) {
        g.roomOrder.push_back(int32_t(i));
        g.lastInstanceId += uint32_t(m_m.rooms[i].instances.size());
    }
    m_w.WriteGeneral(g);
    // The new audio engine on (bit 2), as the game's options have it, with its two constants.
    DFOptions o;
    o.flags = (uint64_t(1) << 2) | (uint64_t(1) << 19) | (uint64_t(1) << 22);
    o.scale = 1;
    o.constants = {{"@@SleepMargin", "0"}, {"@@DrawColour", "4294967295"}};
    m_w.WriteOptions(o);
    m_w.WriteLanguages(DFLanguages{});
}

void CBuilder::Extensions()
{
    // One package per name, each with one file holding its functions in id order.
    std::vector<DFExtPackage> packages;
    for (const StandinExtFunction& f : m_m.extensionFunctions) {
        if (packages.empty() || packages.back().name != f.package) {
            DFExtPackage p;
            p.name = p.className = f.package;
            DFExtFile file;
            file.name = f.package + ".ext";
            p.files.push_back(file);
            packages.push_back(p);
        }
        DFExtFunction function;
        function.name = function.externalName = f.name;
        function.id = f.id;
        function.returnType = f.result == StandinArg::Text ? 1 : 2;
        for (StandinArg a : f.args)
            function.argTypes.push_back(a == StandinArg::Text ? 1 : 2);
        packages.back().files.back().functions.push_back(function);
    }
    m_w.WriteExtensions(packages);
}

void CBuilder::Sounds()
{
    const std::vector<StandinTone>& tones = Standin_Tones();
    std::vector<DFSound> sounds;
    std::vector<std::string> groups = {"audiogroup_default"};
    for (const StandinSound& s : m_m.sounds) {
        std::vector<int32_t> ofKind;
        for (size_t t = 0; t < tones.size(); t++)
            if (tones[t].kind == s.kind)
                ofKind.push_back(int32_t(t));
        DFSound d;
        d.name = s.name;
        d.kind = 102;          // Ogg kept compressed and decoded while playing: sounds share their data
        d.fileName = s.name + ".ogg";
        d.group = s.group;
        d.audioIndex = ofKind[Standin_Hash(s.name) % ofKind.size()];
        sounds.push_back(d);
        while (size_t(s.group) >= groups.size())
            groups.push_back("audiogroup_" + std::to_string(groups.size()));
    }
    m_w.WriteSounds(sounds);
    m_w.WriteAudioGroups(groups);
}

void CBuilder::Sprites()
{
    std::vector<DFSprite> sprites;
    sprites.reserve(m_m.sprites.size());
    for (const StandinSprite& s : m_m.sprites) {
        DFSprite d;
        d.name = s.name;
        d.width = s.width;
        d.height = s.height;
        d.originX = s.originX;
        d.originY = s.originY;
        d.bboxLeft = 0;
        d.bboxTop = 0;
        d.bboxRight = s.width - 1;
        d.bboxBottom = s.height - 1;
        const bool none = s.name == "spr_none";
        if (none) {
            // Takes an instance out of every collision test.
            d.bboxRight = -1;
            d.bboxBottom = -1;
        }
        for (int f = 0; f < s.frames; f++) {
            if (OwnPage(s.name)) {
                StandinImage image = Standin_DrawFrame(s.name, f, s.frames, s.width, s.height);
                d.frames.push_back(AddRegion(image, m_packer.PlaceAlone(image), 0, 0, s.width, s.height));
                continue;
            }
            int w, h;
            Thumbnail(s.width, s.height, w, h);
            StandinImage image = Standin_DrawFrame(s.name, f, s.frames, w, h);
            if (s.name == "spr_WhitePixel")
                std::fill(image.pixels.begin(), image.pixels.end(), 0xFFFFFFFFu);
            else if (none)
                std::fill(image.pixels.begin(), image.pixels.end(), 0u);
            d.frames.push_back(Place(image, s.width, s.height));
        }
        // One precise mask serves every frame: the shape the frames are drawn with.
        if (!none && int64_t(s.width) * s.height <= kMaskAreaLimit) {
            const uint32_t hash = Standin_Hash(s.name);
            const int rowBytes = (s.width + 7) / 8;
            std::vector<uint8_t> mask(size_t(rowBytes) * size_t(s.height), 0);
            const bool white = s.name == "spr_WhitePixel";
            for (int y = 0; y < s.height; y++)
                for (int x = 0; x < s.width; x++)
                    if (white || Standin_ShapeCovers(hash, s.width, s.height, x, y))
                        mask[size_t(y) * size_t(rowBytes) + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
            d.masks.push_back(std::move(mask));
        }
        sprites.push_back(std::move(d));
    }
    m_w.WriteSprites(sprites);
}

void CBuilder::Backgrounds()
{
    std::vector<DFBackground> backgrounds;
    for (const StandinBackground& b : m_m.backgrounds) {
        DFBackground d;
        d.name = b.name;
        int w, h;
        Thumbnail(b.width, b.height, w, h);
        d.region = Place(Standin_DrawFrame(b.name, 0, 1, w, h), b.width, b.height);
        backgrounds.push_back(d);
    }
    m_w.WriteBackgrounds(backgrounds);
    m_w.WritePaths({});
}

void CBuilder::Scripts()
{
    std::vector<DFScript> scripts;
    for (const StandinNamed& s : m_m.scripts) {
        DFScript d;
        d.hole = s.name.empty();
        d.name = s.name;
        d.code = s.code;
        scripts.push_back(d);
    }
    m_w.WriteScripts(scripts);
    m_w.WriteCodeList("GLOB", {});
}

// Every shader takes the same vertex stream and hands the fragment stage the same texture
// coordinate and colour; a shader adds its own uniforms and varyings to these and its code after.
const char* const kVertexInputs =
    "attribute vec3 in_Position;\n"
    "attribute vec4 in_Colour;\n"
    "attribute vec2 in_TextureCoord;\n"
    "uniform mat4 qx_Matrices[5];\n";
const char* const kVaryings =
    "varying vec2 v_vTexcoord;\n"
    "varying vec4 v_vColour;\n";

std::string VertexShader(const char* uniforms, const char* varyings, const char* body)
{
    return std::string(kVertexInputs) + uniforms + kVaryings + varyings + body;
}

std::string FragmentShader(const char* uniforms, const char* varyings, const char* body)
{
    return std::string("precision mediump float;\n") + kVaryings + varyings + "uniform sampler2D qx_BaseTexture;\n" +
           uniforms + body;
}

// A shader slot is a plain textured pass-through unless the game's drawing defines it below.
const std::string kVertexShader = VertexShader("", "",
    "void main()\n"
    "{\n"
    "    gl_Position = qx_Matrices[4] * vec4(in_Position, 1.0);\n"
    "    v_vColour = in_Colour;\n"
    "    v_vTexcoord = in_TextureCoord;\n"
    "}\n");
const std::string kFragmentShader = FragmentShader("", "",
    "void main()\n"
    "{\n"
    "    gl_FragColor = v_vColour * texture2D(qx_BaseTexture, v_vTexcoord);\n"
    "}\n");

// The game's premultiplying shader: the vertex colour scaled by "brightness", the texel's colour
// multiplied by its alpha, and the alpha cut by the luminosity (near 1 the draw is almost additive).
const std::string kPreMultiplyVertex = VertexShader(
    "uniform float brightness;\n"
    "uniform float luminosity;\n",
    "varying float v_vLuma;\n",
    "void main()\n"
    "{\n"
    "    gl_Position = qx_Matrices[4] * vec4(in_Position, 1.0);\n"
    "    v_vColour = vec4(in_Colour.rgb * brightness, in_Colour.a);\n"
    "    v_vLuma = min(luminosity, 0.99);\n"
    "    v_vTexcoord = in_TextureCoord;\n"
    "}\n");
const std::string kPreMultiplyFragment = FragmentShader("", "varying float v_vLuma;\n",
    "void main()\n"
    "{\n"
    "    vec4 c = v_vColour * texture2D(qx_BaseTexture, v_vTexcoord);\n"
    "    gl_FragColor = vec4(c.rgb * c.a, c.a * (1.0 - v_vLuma));\n"
    "}\n");
// The mask pass: a shadow texel becomes full green; a light texel its brightness in every channel.
const std::string kAlphaToGreenFragment = FragmentShader("", "",
    "void main()\n"
    "{\n"
    "    vec4 t = texture2D(qx_BaseTexture, v_vTexcoord);\n"
    "    if (t.a <= 0.0) discard;\n"
    "    gl_FragColor = vec4(0.0, 1.0, 0.0, 0.0) * v_vColour;\n"
    "}\n");
const std::string kBrightnessToAlphaFragment = FragmentShader("", "",
    "void main()\n"
    "{\n"
    "    vec4 t = texture2D(qx_BaseTexture, v_vTexcoord);\n"
    "    if (t.a <= 0.0) discard;\n"
    "    float a = t.a * (t.r + t.g + t.b) / 3.0;\n"
    "    gl_FragColor = vec4(a) * v_vColour;\n"
    "}\n");
// The presentation's gamma: red, green and blue raised to the power "in_gamma", alpha untouched.
const std::string kGammaFragment = FragmentShader("uniform float in_gamma;\n", "",
    "void main()\n"
    "{\n"
    "    vec4 c = v_vColour * texture2D(qx_BaseTexture, v_vTexcoord);\n"
    "    gl_FragColor = vec4(pow(abs(c.rgb), vec3(in_gamma)), c.a);\n"
    "}\n");

// The outline of sketch layers: a texel with an empty neighbour (alpha exactly 0) n pixels away is
// an edge. Mode 1 lightens edges toward white (n = 1, four neighbours), mode 2 blends in the
// outline texture repeated over the sprite (n = 4, eight neighbours), mode 3 paints them the
// outline colour (n = 3, eight neighbours). Neighbours past the sprite's right and bottom (the
// texture size in texture units) or its left and top (its texture coordinates) are not looked at.
const std::string kOutlineFragment = FragmentShader(
    "uniform vec2 in_TextureSize;\n"
    "uniform vec2 in_SpriteSize;\n"
    "uniform vec4 in_SpriteUVs;\n"
    "uniform float in_OutlineMode;\n"
    "uniform vec3 in_OutlineColor;\n"
    "uniform vec4 in_OutlineTexUVs;\n"
    "uniform sampler2D in_OutlineSampler;\n",
    "",
    "bool emptyAt(vec2 p)\n"
    "{\n"
    "    return texture2D(qx_BaseTexture, p).a == 0.0;\n"
    "}\n"
    "void main()\n"
    "{\n"
    "    vec4 c = v_vColour * texture2D(qx_BaseTexture, v_vTexcoord);\n"
    "    if (c.a == 0.0) discard;\n"
    "    vec2 px = in_TextureSize / in_SpriteSize;\n"
    "    float u = v_vTexcoord.x;\n"
    "    float v = v_vTexcoord.y;\n"
    "    float mode = floor(in_OutlineMode + 0.5);\n"
    "    if (mode == 1.0) {\n"
    "        bool edge = (u + px.x < in_TextureSize.x && emptyAt(vec2(u + px.x, v))) || emptyAt(vec2(u - px.x, v))\n"
    "            || (v + px.y < in_TextureSize.y && emptyAt(vec2(u, v + px.y))) || emptyAt(vec2(u, v - px.y));\n"
    "        if (edge) c.rgb = mix(c.rgb, vec3(1.0), 0.15);\n"
    "    } else if (mode == 2.0 || mode == 3.0) {\n"
    "        vec2 d = (mode == 2.0 ? 4.0 : 3.0) * px;\n"
    "        bool right = u + d.x < in_TextureSize.x;\n"
    "        bool left = u - d.x > in_SpriteUVs.x;\n"
    "        bool edge = (right && (emptyAt(vec2(u + d.x, v)) || emptyAt(vec2(u + d.x, v + d.y))\n"
    "                               || emptyAt(vec2(u + d.x, v - d.y))))\n"
    "            || (left && (emptyAt(vec2(u - d.x, v)) || emptyAt(vec2(u - d.x, v + d.y))\n"
    "                         || emptyAt(vec2(u - d.x, v - d.y))))\n"
    "            || (v + d.y < in_TextureSize.y && emptyAt(vec2(u, v + d.y)))\n"
    "            || (v - d.y > in_SpriteUVs.y && emptyAt(vec2(u, v - d.y)));\n"
    "        if (edge && mode == 3.0) {\n"
    "            c.rgb = in_OutlineColor;\n"
    "        } else if (edge) {\n"
    "            vec2 t = in_OutlineTexUVs.xy + mod(vec2(u, v), in_OutlineTexUVs.zw - in_OutlineTexUVs.xy);\n"
    "            vec4 s = texture2D(in_OutlineSampler, t);\n"
    "            if (s.a > 0.0) c.rgb = mix(c.rgb, s.rgb, 0.64);\n"
    "        }\n"
    "    }\n"
    "    gl_FragColor = c;\n"
    "}\n");

void CBuilder::Shaders()
{
    std::vector<DFShader> shaders;
    for (const StandinNamed& s : m_m.shaders) {
        DFShader d;
        d.name = s.name;
        d.glslesVertex = kVertexShader;
        d.glslesFragment = kFragmentShader;
        if (s.name == "shd_PreMultiplyAlpha") {
            d.glslesVertex = kPreMultiplyVertex;
            d.glslesFragment = kPreMultiplyFragment;
        } else if (s.name == "shd_AlphaChannelToGreen") {
            d.glslesFragment = kAlphaToGreenFragment;
        } else if (s.name == "shd_BrightnessToAlpha") {
            d.glslesFragment = kBrightnessToAlphaFragment;
        } else if (s.name == "shd_Gamma") {
            d.glslesFragment = kGammaFragment;
        } else if (s.name == "shd_Outline") {
            d.glslesFragment = kOutlineFragment;
        }
        d.attributes = {"in_Position", "in_Colour", "in_TextureCoord"};
        shaders.push_back(d);
    }
    m_w.WriteShaders(shaders);
}

void CBuilder::Fonts()
{
    // Placeholder faces until the fonts are rendered: every character a box on one shared region.
    std::vector<DFFont> fonts;
    for (const StandinNamed& f : m_m.fonts) {
        DFFont d;
        d.name = f.name;
        d.faceName = "DejaVu Sans";
        d.size = 12.0f;
        StandinImage box = Standin_DrawFrame(f.name, 0, 1, 6, 10);
        d.region = Place(box, box.width, box.height);
        for (uint16_t c = 32; c <= 127; c++) {
            DFGlyph g;
            g.code = c;
            g.width = 6;
            g.height = 10;
            g.shift = 7;
            d.glyphs.push_back(g);
        }
        fonts.push_back(d);
    }
    m_w.WriteFonts(fonts);
    m_w.WriteTimeLines({});
}

void CBuilder::Objects()
{
    std::vector<DFObject> objects;
    objects.reserve(m_m.objects.size());
    for (const StandinObject& o : m_m.objects) {
        DFObject d;
        d.name = o.name;
        d.sprite = uint32_t(o.sprite);
        d.visible = o.visible;
        d.solid = o.solid;
        d.persistent = o.persistent;
        d.depth = o.depth;
        d.parent = o.parent >= 0 ? o.parent : -100;
        d.mask = o.mask;
        for (const StandinEvent& e : o.events)
            d.events.push_back({e.type, e.number, e.code, true});
        objects.push_back(std::move(d));
    }
    m_w.WriteObjects(objects);
}

void CBuilder::Rooms()
{
    std::vector<DFRoom> rooms;
    int32_t id = kFirstInstanceId;
    for (const StandinRoom& r : m_m.rooms) {
        DFRoom d;
        d.name = r.name;
        d.width = r.width;
        d.height = r.height;
        d.persistent = r.persistent;
        d.creationCode = r.creationCode;
        d.views.resize(8);
        DFRoomView& view = d.views[0];
        view.visible = true;
        view.viewWidth = kViewWidth;
        view.viewHeight = kViewHeight;
        view.portWidth = kWindowWidth;
        view.portHeight = kWindowHeight;
        DFLayer instances;
        instances.name = "Instances";
        instances.id = 1;
        for (const StandinInstance& i : r.instances) {
            DFRoomInstance placed;
            placed.x = i.x;
            placed.y = i.y;
            placed.object = i.object;
            placed.id = id++;
            d.instances.push_back(placed);
            instances.instanceIds.push_back(placed.id);
        }
        d.layers.push_back(instances);
        rooms.push_back(std::move(d));
    }
    m_w.WriteRooms(rooms);
    m_w.WriteEmptyList("DAFL");
}

std::vector<uint8_t> CBuilder::Build(const std::vector<std::vector<uint8_t>>& oggs)
{
    if (oggs.size() != Standin_Tones().size())
        throw std::logic_error("one Ogg file per tone");
    General();
    Extensions();
    Sounds();
    Sprites();
    Backgrounds();
    Scripts();
    Shaders();
    Fonts();
    Objects();
    Rooms();
    m_w.WriteRegions(m_regions);
    m_w.WriteStrings();
    std::vector<DFTexturePage> pages;
    for (const StandinImage& page : m_packer.Pages())
        pages.push_back({false, 0, 0, Standin_EncodePng(page)});
    m_w.WriteTexturePages(pages);
    std::vector<DFAudio> audio;
    for (const std::vector<uint8_t>& ogg : oggs)
        audio.push_back({false, ogg});
    m_w.WriteAudio(audio);
    return m_w.Finish();
}

} // namespace

const std::vector<StandinTone>& Standin_Tones()
{
    // Music and ambience hold a whole number of periods on both channels, so they loop cleanly.
    static const std::vector<StandinTone> tones = {
        {StandinSoundKind::Effect, 1, 22050, 4410, 262},   {StandinSoundKind::Effect, 1, 22050, 4410, 294},
        {StandinSoundKind::Effect, 1, 22050, 4410, 330},   {StandinSoundKind::Effect, 1, 22050, 4410, 349},
        {StandinSoundKind::Effect, 1, 22050, 4410, 392},   {StandinSoundKind::Effect, 1, 22050, 4410, 440},
        {StandinSoundKind::Effect, 1, 22050, 4410, 494},   {StandinSoundKind::Effect, 1, 22050, 4410, 523},
        {StandinSoundKind::Effect, 1, 22050, 4410, 587},   {StandinSoundKind::Effect, 1, 22050, 4410, 659},
        {StandinSoundKind::Effect, 1, 22050, 4410, 698},   {StandinSoundKind::Effect, 1, 22050, 4410, 784},
        {StandinSoundKind::Ambience, 1, 22050, 44100, 110}, {StandinSoundKind::Ambience, 1, 22050, 44100, 147},
        {StandinSoundKind::Music, 2, 22050, 88200, 220},   {StandinSoundKind::Music, 2, 22050, 88200, 196},
        {StandinSoundKind::Music, 2, 22050, 88200, 262},
    };
    return tones;
}

std::vector<uint8_t> Standin_BuildDataFile(const StandinManifest& manifest, const std::vector<std::vector<uint8_t>>& oggs)
{
    CBuilder builder(manifest);
    return builder.Build(oggs);
}
