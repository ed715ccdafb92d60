// Reference counting of effects, stages and images. The upload stores the pixels it was given
// instead of making a GL texture; the GL side replaces that step alone.
#include "gamedata/TextureManager.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <cstring>

#include "core/System.h"
#include "gamedata/GameDataHost.h"
#include "gamedata/DecodePool.h"
#include "gamedata/TexturePackage.h"
#include "gamedata/TextureUpload.h"

namespace {

// The manager the plugin-facing wrappers below act on; it can be null, and every Tex_ function
// they call returns early when its manager is null.
TextureManager* manager() {
    return GameData_Textures();
}

// Calling Tex_CreateNoTexture here builds the shared record on first use, without a GL upload, so
// the comparison always has an image to compare against.
bool isNoTextureImage(const TextureImage* image) {
    return image && image == Tex_CreateNoTexture()->image;
}

// The shared white or black image: 8x8 RGBA, never released.
TextureImage* sharedImage(TextureManager* m, TextureImage** slot, uint8_t value) {
    // Built once per slot; later calls return the same image and leave its reference count alone.
    if (!*slot) {
        auto* image = new TextureImage{};
        image->refCount = 1;
        image->width = image->height = 8;
        image->bytesPerPixel = 4;
        image->flags = IMAGE_STATIC | IMAGE_UNNAMED;
        image->format = image->compressedFormat = 0x1908; // RGBA
        // Every byte starts as value, then each fourth byte (indices 3, 7, 11, ...) is set to 255,
        // so white is 255,255,255,255 and black is 0,0,0,255.
        QByteArray pixels(8 * 8 * 4, static_cast<char>(value));
        for (int i = 3; i < pixels.size(); i += 4)
            pixels[i] = char(255);
        // The pixels go into the manager's pixel map, keyed by the image, as Tex_UploadImage
        // stores the pixels it is given.
        m->pixels.insert(image, pixels);
        Tex_UploadImageData(image, pixels.constData());
        *slot = image;
    }
    return *slot;
}

// The texture format of the file's suffix that decodes on request; null when none does.
const TextureFormatEntry* decoderOf(const TextureManager* m, const char* name) {
    // Only the last dot counts: in "textures/a.b/c" a '/' follows it, so there is no suffix and
    // null is returned, while "wall.TGA" gives ".TGA".
    const char* dot = std::strrchr(name, '.');
    if (!dot || std::strchr(dot, '/')) return nullptr;
    const QString suffix = QString::fromUtf8(dot);
    // The first format in list order that has a decodeTexture callback and the same extension,
    // ignoring case, wins.
    for (const TextureFormatEntry& format : m->textureFormats)
        if (format.decodeTexture && format.extension.compare(suffix, Qt::CaseInsensitive) == 0)
            return &format;
    return nullptr;
}

void removeEffect(TextureManager* m, ShaderRecord* shader) {
    const auto found = m->effectKeys.find(shader);
    if (found == m->effectKeys.end()) return;
    // The forward entry is removed only if it still maps to this shader, because storeEffect may
    // since have put another shader under that key.
    if (m->effects.value(found.value(), nullptr) == shader) m->effects.remove(found.value());
    m->effectKeys.erase(found);
}

// The effect table and its reverse index, so releasing an effect finds its key at once.
void storeEffect(TextureManager* m, const QByteArray& key, ShaderRecord* shader) {
    // A shader already under the key loses its reverse entry, so it no longer claims a key it has
    // lost; the shader itself stays alive.
    if (ShaderRecord* previous = m->effects.value(key, nullptr); previous && previous != shader)
        m->effectKeys.remove(previous);
    // Any key this shader held before is dropped, so each shader has at most one key in each map.
    removeEffect(m, shader);
    m->effects.insert(key, shader);
    m->effectKeys.insert(shader, key);
}

// Releases a frame chain from its head; borrowed chains hold a reference on the head alone.
void releaseChain(TextureManager* m, ShaderStage* stage) {
    TextureImage* head = stage->frameChain;
    if (!head) return;
    // In an owned chain every frame after the head was counted by Tex_LinkNewShaders, so each is
    // released; a borrowed chain releases its head alone.
    if (!(stage->stageFlags & STAGE_BORROWED_FRAMES)) {
        TextureImage* frame = head->next;
        // The chain is a ring back to head; stopping at null as well ends a chain that is not
        // closed at its last frame.
        while (frame && frame != head) {
            // next is read first because releasing the frame may delete it.
            TextureImage* next = frame->next;
            Tex_ReleaseImage(m, frame);
            frame = next;
        }
    }
    Tex_ReleaseImage(m, head);
    // Cleared so that a repeated call returns at once.
    stage->frameChain = nullptr;
}

} // namespace

int32_t Tex_ReleaseAll(TextureManager* m) {
    // Packages first (their effects released), then palettes, then placeholders nobody took over;
    // what is left after that was not given back and is reported.
    for (TexturePackage* package : std::as_const(m->packages))
        Tex_DeletePackage(m, package);
    // The packages were deleted directly rather than through Tex_ReleasePackage, so the map is
    // emptied here.
    m->packages.clear();
    m->palettes.clear();
    // Placeholders are names that were asked for but never defined; each is taken out of the map
    // before it is freed.
    while (!m->placeholders.isEmpty()) {
        ShaderRecord* shader = m->placeholders.first();
        m->placeholders.erase(m->placeholders.begin());
        shader->flags &= ~SHADER_NO_SHIFT_WRAP;
        // Forcing the count to 1 makes the single release below free it however many holders
        // remain. unlink is false because the packages are already gone and the placeholder entry
        // was just erased.
        shader->refCount = 1;
        Tex_ReleaseShader(m, shader, false);
    }
    // Returns the number of effects and images still in the maps; the destructor then frees those
    // directly.
    return Tex_ReportLeaks(m);
}

TextureManager::TextureManager() = default;

TextureManager::~TextureManager() {
    Tex_ReleaseAll(this);
    // Whatever is left goes with the manager; references into it end here.
    for (ShaderRecord* shader : effects) {
        // Stages are deleted without releasing their frames, because the images loop below deletes
        // every image still named.
        while (ShaderStage* stage = shader->stages) {
            shader->stages = stage->next;
            delete stage;
        }
        std::free(shader->pluginData);
        delete shader;
    }
    for (TextureImage* image : images) {
        Tex_DeleteImageData(image);
        delete image;
    }
    // white and black are freed here because Tex_ReleaseImage never frees IMAGE_STATIC images.
    for (TextureImage* shared : {white, black}) {
        Tex_DeleteImageData(shared);
        delete shared;
    }
}

ShaderRecord* Tex_CreateNoTexture(bool upload) {
    // The record, its single stage and its image are function-local statics: they are built on the
    // first call, shared by every manager and never freed.
    static ShaderRecord* noTexture = nullptr;
    if (!noTexture) {
        // A 32x32 checkerboard: magenta in the top-left and bottom-right quadrants, black elsewhere.
        static TextureImage image{};
        image.refCount = 1;
        image.width = image.height = kNoTextureSize;
        image.bytesPerPixel = 4;
        image.flags = IMAGE_STATIC | IMAGE_UNNAMED;
        image.format = image.compressedFormat = 0x1908; // GL_RGBA
        static ShaderStage stage{};
        stage.frames[0] = &image;
        stage.frameCount = 1;
        stage.stateBits = 256;
        static ShaderRecord record;
        // Copying at most size - 1 bytes leaves the zero-initialised last byte of the static name
        // as its terminator.
        std::strncpy(record.name, "notexture", sizeof record.name - 1);
        record.refCount = 1;
        record.width = kNoTextureSize;
        record.height = kNoTextureSize;
        record.opacity = 1.0f;
        record.image = &image;
        record.stages = &stage;
        noTexture = &record;
    }
    // A GL view asking gets the GL texture too, so every view draws it alike whichever came first.
    if (upload && !noTexture->image->glName)
        Tex_UploadImageData(noTexture->image, Tex_NoTexturePixels().constData());
    return noTexture;
}

const QByteArray& Tex_NoTexturePixels() {
    static const QByteArray pixels = [] {
        QByteArray p(kNoTextureSize * kNoTextureSize * 4, '\0');
        for (int y = 0; y < kNoTextureSize; ++y) {
            for (int x = 0; x < kNoTextureSize; ++x) {
                // With a size of 32, half is 16: x=3, y=5 are both below it and give magenta,
                // while x=20, y=5 differ and give black.
                const bool magenta = (x < kNoTextureSize / 2) == (y < kNoTextureSize / 2);
                char* px = p.data() + (y * kNoTextureSize + x) * 4;
                // Bytes 0 and 2 are red and blue, so magenta is 255,0,255; green keeps the 0 from
                // the fill.
                px[0] = px[2] = magenta ? char(255) : char(0);
                px[3] = char(255);
            }
        }
        return p;
    }();
    return pixels;
}

ShaderRecord* Tex_CreateShader(TextureManager* m, const char* key, const char* name, int32_t flags) {
    if (!m) return nullptr;
    // Only a real definition (key and name, not itself a placeholder request) takes over a
    // placeholder. The map is keyed by upper-cased name, so a definition of "Wall" fills a
    // placeholder asked for as "wall".
    if (key && name && !(flags & SHADER_NO_SHIFT_WRAP)) {
        const auto found = m->placeholders.find(QByteArray(name).toUpper());
        if (found != m->placeholders.end()) {
            // A definition for a name asked for earlier: the placeholder becomes the real effect
            // in place, so whatever holds it sees the definition.
            ShaderRecord* shader = found.value();
            m->placeholders.erase(found);
            // With SHADER_TAKE_OVER_REFERENCE the definition adds one reference of its own to
            // those held by whoever acquired the placeholder.
            if (shader->flags & SHADER_TAKE_OVER_REFERENCE) ++shader->refCount;
            // The zeroed sizes are refilled later by Tex_UploadImage or Tex_FinishShader from the
            // definition's own images.
            shader->width = shader->height = 0;
            shader->takeOverWord = 0;
            shader->captionWidth = 0;
            shader->flags = (shader->flags & ~(SHADER_NO_SHIFT_WRAP | SHADER_PLACEHOLDER)) | flags | 0x80c;
            // Its "notexture" editor image is not its own: the definition's first stage shows.
            shader->image = nullptr;
            shader->flags &= ~SHADER_PLACEHOLDER;
            // Drops the upper-cased name key stored when the placeholder was made, before the
            // definition's key is stored.
            removeEffect(m, shader);
            storeEffect(m, QByteArray(key), shader);
            // Joins the package being loaded, if any, so that package's release covers the effect.
            Tex_AddToLoadingPackage(m, shader);
            return shader;
        }
    }
    auto* shader = new ShaderRecord{};
    shader->refCount = 1;
    shader->opacity = 1.0f;
    shader->flags = flags | SHADER_NEW;
    if (name) {
        std::strncpy(shader->name, name, sizeof shader->name - 1);
    } else {
        // A value of -1 restarts numbering, so the first unnamed effect after that is
        // "*internal1"; otherwise the count goes up by one.
        m->unnamedCount = m->unnamedCount == -1 ? 1 : m->unnamedCount + 1;
        std::snprintf(shader->name, sizeof shader->name, "*internal%i", m->unnamedCount);
    }
    Tex_AddToLoadingPackage(m, shader);
    if (key) {
        storeEffect(m, QByteArray(key), shader);
    } else if ((flags & SHADER_NO_SHIFT_WRAP) && name) {
        const QByteArray upper = QByteArray(name).toUpper();
        storeEffect(m, upper, shader);
        m->placeholders.insert(upper, shader);
    }
    return shader;
}

ShaderRecord* Tex_FindShaderByKey(const TextureManager* m, const char* key) {
    if (!m || !key) return nullptr;
    // Exact key match, case-sensitive.
    return m->effects.value(QByteArray(key), nullptr);
}

ShaderRecord* Tex_FindShader(const TextureManager* m, const char* name) {
    if (!m || !name) return nullptr;
    // A linear walk comparing display names without case; if names repeat, the first in the map's
    // iteration order is returned.
    for (ShaderRecord* shader : m->effects)
        if (qstricmp(shader->name, name) == 0) return shader;
    return nullptr;
}

// True means the caller should add a reference: either no package is loading or the effect joins
// it now. False means it is already in the loading package, so loading one package again counts an
// effect only once.
bool Tex_AddToLoadingPackage(TextureManager* m, ShaderRecord* shader) {
    if (!m || !m->loading || !shader) return true;
    if (shader->package == m->loading) return false;
    // An effect belongs to one package at a time, so it leaves its old package's list.
    if (shader->package) shader->package->shaders.removeOne(shader);
    m->loading->shaders.append(shader);
    shader->package = m->loading;
    return true;
}

void Tex_ReleaseShader(TextureManager* m, ShaderRecord* shader, bool unlink) {
    // The shared "notexture" record is never released (plugins get it for unknown names).
    if (!m || !shader || shader == Tex_CreateNoTexture() || --shader->refCount > 0) return;
    // Callers that are walking a package list themselves pass unlink false, so that list is not
    // changed under them.
    if (unlink && shader->package) shader->package->shaders.removeOne(shader);
    // A placeholder shows the shared notexture image without holding a reference to it, so there
    // is nothing to release.
    if (!(shader->flags & SHADER_PLACEHOLDER)) Tex_ReleaseImage(m, shader->image);
    for (TextureImage* image : shader->box)
        Tex_ReleaseImage(m, image);
    while (ShaderStage* stage = shader->stages) {
        shader->stages = stage->next;
        Tex_FreeShaderStage(m, stage);
    }
    if (unlink && (shader->flags & SHADER_NO_SHIFT_WRAP)) {
        // The placeholders map is keyed by name, so entries are matched by value and erased while
        // walking.
        for (auto it = m->placeholders.begin(); it != m->placeholders.end();)
            it = it.value() == shader ? m->placeholders.erase(it) : std::next(it);
    }
    removeEffect(m, shader);
    std::free(shader->pluginData);
    delete shader;
}

void Tex_AddShaderStage(ShaderRecord* shader, const ShaderStage* stage) {
    if (!shader || !stage) return;
    auto* copy = new ShaderStage(*stage);
    copy->next = nullptr;
    // frameCount is recounted as the leading non-null frames, up to kStageFrames: frames {a, b,
    // null, c} give 2.
    copy->frameCount = 0;
    while (copy->frameCount < kStageFrames && copy->frames[copy->frameCount])
        ++copy->frameCount;
    // Appended at the tail, so stages keep the order in which they were added.
    ShaderStage** tail = &shader->stages;
    while (*tail)
        tail = &(*tail)->next;
    *tail = copy;
}

void Tex_FreeShaderStage(TextureManager* m, ShaderStage* stage) {
    if (!stage) return;
    // The chain goes first, then every frames slot; Tex_ReleaseImage ignores null slots as well as
    // static and notexture images.
    releaseChain(m, stage);
    for (TextureImage* image : stage->frames)
        Tex_ReleaseImage(m, image);
    delete stage;
}

void Tex_FinishShader(ShaderRecord* shader) {
    if (!shader) return;
    const ShaderRecord* noTexture = Tex_CreateNoTexture();
    shader->flags &= ~(SHADER_STAGE_WITHOUT_IMAGE | SHADER_PLACEHOLDER);
    bool vertexColoured = false;
    for (ShaderStage* s = shader->stages; s; s = s->next) {
        // Zero kinds take the defaults: colour 2, alpha 1, texture coordinates 3.
        if (s->colorKind == 0) s->colorKind = 2;
        if (s->alphaKind == 0) s->alphaKind = 1;
        if (s->stageFlags & 0x1) s->colorKind = 9;
        if (s->texCoordKind == 0) s->texCoordKind = 3;
        // A stage with no image, or with notexture, marks the effect; an empty first slot gets the
        // notexture image so the stage always has one to draw.
        if (!s->frames[0] || isNoTextureImage(s->frames[0])) {
            shader->flags |= SHADER_STAGE_WITHOUT_IMAGE;
            if (!s->frames[0]) s->frames[0] = noTexture->image;
        }
        if (s->colorKind == 5 || s->colorKind == 6 || s->colorKind == 9) vertexColoured = true;
    }
    // When no stage is vertex coloured, each stage whose low four state bits are 0, 2 or 5 and
    // whose colour kind is not 4, 7, 8 or 10 is switched to kind 5.
    if (!vertexColoured) {
        for (ShaderStage* s = shader->stages; s; s = s->next) {
            const int32_t blend = s->stateBits & 0xF;
            const int32_t kind = s->colorKind;
            if ((blend == 0 || blend == 2 || blend == 5) && kind != 4 && kind != 7 && kind != 8 &&
                kind != 10) {
                s->colorKind = 5;
                vertexColoured = true; // warn only about effects no stage of which can be lit this way
            }
        }
    }
    // The editor image is the first stage's first frame, with a reference of its own; if there is
    // none, or it is notexture, the effect is marked as a placeholder again after the clearing
    // above.
    if (!shader->image) {
        TextureImage* first = shader->stages ? shader->stages->frames[0] : nullptr;
        if (first && !isNoTextureImage(first)) {
            shader->image = first;
            ++first->refCount;
        } else {
            shader->image = noTexture->image;
            shader->flags |= SHADER_PLACEHOLDER | SHADER_STAGE_WITHOUT_IMAGE;
        }
    }
    // Sizes come from the image only when nothing set them earlier.
    if (shader->width == 0) shader->width = shader->image ? shader->image->width : noTexture->width;
    if (shader->height == 0) shader->height = shader->image ? shader->image->height : noTexture->height;
    // Skies and fog volumes are never vertex coloured: their stages are as they should be. The
    // effects of a file being loaded are said in one line for the file.
    if (!(shader->flags & (SHADER_NO_CARVE | SHADER_STAGE_WITHOUT_IMAGE)) && !vertexColoured &&
        shader->stages && !(shader->category & (EFFECT_SKY | EFFECT_SKY_BOX | EFFECT_FOG))) {
        // While a package loads, the name is added to that package's list, which loadPackageFile
        // reports in one warning for the file.
        const TextureManager* m = GameData_Textures();
        if (m && m->loading)
            m->loading->unlitEffects.append(QString::fromLatin1(shader->name));
        else
            Sys_Warning("shader `%s' has no appropriate stages for vertex coloring mode", shader->name);
    }
}

TextureImage* Tex_FindImage(const TextureManager* m, const char* name) {
    if (!m || !name) return nullptr;
    return m->images.value(QByteArray(name), nullptr);
}

TextureImage* Tex_UploadImage(TextureManager* m, ShaderRecord* shader, const char* name, int32_t format,
                              int32_t compressedFormat, int32_t bytesPerPixel, int32_t width, int32_t height,
                              int32_t mipmaps, const void* pixels) {
    if (!m) return nullptr;
    TextureImage* image = Tex_FindImage(m, name);
    // An image already uploaded is shared as it is.
    if (image && (image->glName || m->pixels.contains(image) || m->pending.contains(image))) {
        ++image->refCount;
        return image;
    }
    // A named entry found without data is reused as it is, with its reference count unchanged.
    if (!image) {
        image = new TextureImage{};
        image->refCount = 1;
    }
    // Zero arguments keep earlier values, so a later call can add pixels to an entry that so far
    // has only a size.
    if (width) image->width = width;
    if (height) image->height = height;
    if (bytesPerPixel) image->bytesPerPixel = static_cast<uint16_t>(bytesPerPixel);
    if (shader && (shader->width == 0 || shader->height == 0)) {
        shader->width = image->width;
        shader->height = image->height;
    }
    if (!mipmaps) image->flags |= IMAGE_NO_MIPMAPS;
    if (pixels && (image->width <= 0 || image->height <= 0 || image->bytesPerPixel <= 0)) {
        // A plugin's wrong size would divide by zero in the resamplers.
        Sys_Warning("texture of %i x %i pixels refused", image->width, image->height);
    } else if (pixels) {
        image->format = format;
        image->compressedFormat = compressedFormat;
        // Widened before multiplying; 64 x 32 at 4 bytes per pixel gives 8192 bytes.
        const qsizetype size = qsizetype(image->width) * image->height * image->bytesPerPixel;
        m->pixels.insert(image, QByteArray(static_cast<const char*>(pixels), size));
        Tex_UploadImageData(image, pixels);
    } else if (name && image->width > 0 && image->height > 0) {
        // Size only: the file's format decodes it when the image first shows.
        if (const TextureFormatEntry* decoder = decoderOf(m, name)) {
            image->format = format;
            image->compressedFormat = compressedFormat;
            // The entry keeps the decoder, its job and the format id for when the image is first
            // realised.
            m->pending.insert(image, {decoder->decodeTexture, decoder->decodeJob, decoder->id});
        }
    }
    if (name) {
        const QByteArray key(name);
        // An image that previously held the name loses its reverse entry but stays alive.
        if (TextureImage* previous = m->images.value(key, nullptr); previous && previous != image)
            m->imageNames.remove(previous);
        m->images.insert(key, image);
        m->imageNames.insert(image, key);
    } else
        image->flags |= IMAGE_UNNAMED;
    return image;
}

void Tex_ReleaseImage(TextureManager* m, TextureImage* image) {
    // Null, static and notexture images are never freed, whatever their count.
    if (!m || !image || (image->flags & IMAGE_STATIC) || isNoTextureImage(image)) return;
    if (--image->refCount > 0) return;
    if (!(image->flags & IMAGE_UNNAMED)) {
        const auto found = m->imageNames.find(image);
        if (found != m->imageNames.end()) {
            if (m->images.value(found.value(), nullptr) == image) m->images.remove(found.value());
            m->imageNames.erase(found);
        }
    }
    // Stored pixels and any pending decode are dropped before the image is deleted, so neither map
    // keeps a dangling key.
    m->pixels.remove(image);
    m->pending.remove(image);
    Tex_DeleteImageData(image);
    delete image;
}

// ---- First shows on the main window's manager ----------------------------------------------

void Tex_RealizeShader(ShaderRecord* shader) {
    Tex_RealizeShader(manager(), shader);
}

void Tex_RealizeImage(TextureImage* image) {
    Tex_RealizeImage(manager(), image);
}

bool Tex_AnyWaiting() {
    const TextureManager* m = manager();
    return m && !m->pending.isEmpty();
}

// Gathers the pending images of all the shaders and realises them in one call; it does nothing
// while no image is pending.
void Tex_RealizeShaders(const QList<ShaderRecord*>& shaders) {
    TextureManager* m = manager();
    if (!m || m->pending.isEmpty()) return;
    QList<TextureImage*> images;
    for (const ShaderRecord* shader : shaders)
        Tex_CollectPending(m, shader, &images);
    Tex_RealizeImages(m, images);
}

void Tex_LinkNewShaders(TextureManager* m) {
    if (!m) return;
    // A placeholder taken over by a definition keeps its images pending like every other: whatever
    // holds it (a face, a model's skin) decodes them when it is next drawn.
    for (ShaderRecord* shader : std::as_const(m->effects)) {
        // SHADER_NEW is set by Tex_CreateShader, so each effect's chains are counted once, on its
        // first link.
        if (!(shader->flags & SHADER_NEW)) continue;
        shader->flags &= ~SHADER_NEW;
        for (ShaderStage* stage = shader->stages; stage; stage = stage->next) {
            TextureImage* head = stage->frameChain;
            if (!head) continue;
            // frameCount becomes the length of the ring: a head with two more frames gives 3.
            stage->frameCount = 1;
            // The head always takes a reference, matching releaseChain, which releases the head
            // even for a borrowed chain.
            ++head->refCount;
            const bool counted =
                !(stage->stageFlags & STAGE_BORROWED_FRAMES) && !(head->flags & IMAGE_UNCOUNTED_FRAME);
            // The chain is a ring: it ends where it started.
            for (TextureImage* frame = head->next; frame && frame != head; frame = frame->next) {
                if (counted) ++frame->refCount;
                ++stage->frameCount;
            }
        }
    }
}

void Tex_ClearChangedMarks(TextureManager* m) {
    if (!m) return;
    for (ShaderRecord* shader : std::as_const(m->effects))
        shader->flags &= ~SHADER_RELOADED;
}

int32_t Tex_ReportLeaks(const TextureManager* m) {
    if (!m) return 0;
    // The shared white, black and notexture images are in neither map, so they never count as
    // leaks.
    const int32_t leaks = static_cast<int32_t>(m->effects.size() + m->images.size());
    if (leaks == 0) {
        Sys_DebugPrintf("Texture manager: no memory leaks detected");
        return 0;
    }
    Sys_DebugPrintf("Texture manager: %i memory leaks detected", leaks);
    Sys_DebugPrintf("-------------------------------------------");
    for (const ShaderRecord* shader : m->effects)
        Sys_DebugPrintf("Shader `%s': %i reference(s)", shader->name, shader->refCount);
    for (auto it = m->images.cbegin(); it != m->images.cend(); ++it)
        Sys_DebugPrintf("Texture `%s': %i reference(s)", it.key().constData(), it.value()->refCount);
    return leaks;
}

ShaderRecord* Tex_AcquireShaderByName(const char* name) {
    TextureManager* m = manager();
    // With no manager every name gets the shared notexture record, which is never released.
    if (!m) return Tex_CreateNoTexture();
    if (ShaderRecord* found = Tex_FindShader(m, name)) {
        // An existing effect gains a reference unless the loading package has already counted it.
        if (Tex_AddToLoadingPackage(m, found)) ++found->refCount;
        return found;
    }
    // A placeholder showing "notexture" until a package defines the name.
    ShaderRecord* shader = Tex_CreateShader(m, nullptr, name, SHADER_NO_SHIFT_WRAP);
    // The placeholder borrows notexture's image and size without a reference, which is why
    // Tex_ReleaseShader skips the image of a placeholder.
    const ShaderRecord* noTexture = Tex_CreateNoTexture();
    shader->width = noTexture->width;
    shader->height = noTexture->height;
    shader->image = noTexture->image;
    shader->flags |= SHADER_PLACEHOLDER;
    return shader;
}

ShaderRecord* Tex_FindOrCreateShader(const char* key, const char* name, int32_t flags) {
    TextureManager* m = manager();
    if (ShaderRecord* found = Tex_FindShaderByKey(m, key)) {
        if (Tex_AddToLoadingPackage(m, found)) ++found->refCount;
        return found;
    }
    // If the key is unknown, a new effect is made, or a placeholder of the same name is taken
    // over.
    return Tex_CreateShader(m, key, name, flags);
}

void Plugin_ReleaseShader(ShaderRecord* shader) {
    Tex_ReleaseShader(manager(), shader);
}
void Plugin_AddShaderStage(ShaderRecord* shader, const ShaderStage* stage) {
    Tex_AddShaderStage(shader, stage);
}
void Plugin_FreeShaderData(ShaderStage* stage) {
    Tex_FreeShaderStage(manager(), stage);
}
void Plugin_FinishShader(ShaderRecord* shader) {
    Tex_FinishShader(shader);
}
TextureImage* Plugin_FindImage(const char* name) {
    return Tex_FindImage(manager(), name);
}

TextureImage* Plugin_WhiteImage() {
    TextureManager* m = manager();
    // White and black are made on first request and kept for the manager's lifetime.
    return m ? sharedImage(m, &m->white, 255) : nullptr;
}

TextureImage* Plugin_BlackImage() {
    TextureManager* m = manager();
    return m ? sharedImage(m, &m->black, 0) : nullptr;
}

TextureImage* Plugin_UploadImage(ShaderRecord* shader, const char* name, int32_t format,
                                 int32_t compressedFormat, int32_t bytesPerPixel, int32_t width,
                                 int32_t height, bool mipmaps, const void* pixels) {
    // The bool mipmaps becomes 1 or 0; zero sets IMAGE_NO_MIPMAPS, and nothing here clears that
    // flag.
    return Tex_UploadImage(manager(), shader, name, format, compressedFormat, bytesPerPixel, width, height,
                           mipmaps ? 1 : 0, pixels);
}

void Plugin_FreeImage(TextureImage* image) {
    Tex_ReleaseImage(manager(), image);
}
