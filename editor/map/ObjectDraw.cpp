/*
 * Per-surface helpers for the map views' draw code. They cover pick ids and pick colours, fill and
 * outline colours, the transform preview's point and normal mapping, uploading a texture the first
 * time it is drawn, queuing blended and sky surfaces, running an effect's stages over one surface,
 * and the display filters. Any upload goes through the Tex_ calls. When the count of created GL
 * textures changes, the view's GL state cache is resynced. For the transform preview,
 * Draw_ClearPreviewBounds must run before a series of Draw_PreviewPoint calls, because each call
 * widens the bounds it leaves.
 */
#include "map/ObjectDraw.h"

#include <GL/gl.h>
#include <QList>
#include <QSet>

#include <cmath>
#include <cstring>

#include "core/MainSettings.h"
#include "core/SysHost.h"
#include "gamedata/EffectBatch.h"
#include "gamedata/MapProfile.h"
#include "gamedata/TextureDecoding.h"
#include "gamedata/TextureManager.h"
#include "gamedata/TextureUpload.h"
#include "gamedata/TextureRecords.h"
#include "map/MapBrush.h"
#include "map/MapEntity.h"
#include "map/MapFace.h"
#include "map/MapGroup.h"
#include "map/WorldHooks.h"
#include "render/ColorScheme.h"
#include "render/DrawQueue.h"
#include "render/GLStateCache.h"
#include "render/RenderContext.h"

namespace {

int32_t handleId(const void* record) {
    // Every record starts with its handle.
    const cMapObject* handle = *static_cast<cMapObject* const*>(record);
    // A record whose handle is null yields id 0.
    return handle ? handle->id : 0;
}

bool isWorldBrush(const BrushRecord* brush) {
    // A brush with no entity, or one owned by the worldspawn entity, counts as world geometry.
    return !brush->entity || (brush->entity->flags & EntityFlag::World);
}

} // namespace

// Sets an inverted box so that the first Draw_PreviewPoint call replaces both mins and maxs with
// its own output.
void Draw_ClearPreviewBounds(TransformPreview* preview) {
    for (int k = 0; k < 3; ++k) {
        preview->mins[k] = 1e30f;
        preview->maxs[k] = -1e30f;
    }
}

// The matrix is read as three rows of four floats: three linear terms and a translation in
// m[4k+3]. It is applied to the point taken relative to the preview origin, and the origin is
// added back.
void Draw_PreviewPoint(TransformPreview* preview, const float in[3], float out[3]) {
    const float* m = preview->matrix;
    float d[3];
    for (int k = 0; k < 3; ++k)
        d[k] = in[k] - preview->origin[k];
    for (int k = 0; k < 3; ++k) {
        out[k] =
            m[4 * k] * d[0] + m[4 * k + 1] * d[1] + m[4 * k + 2] * d[2] + m[4 * k + 3] + preview->origin[k];
        // Bit k of keepBits pins points on the positive side of the origin on axis k, and bit 3+k
        // pins the negative side. For example, with keepBits 1, origin x 0 and input x 5, output x
        // stays 5. Points within 0.001 of the origin are never pinned.
        const bool plusKept = (preview->keepBits & (1u << k)) && d[k] > 0.001f;
        const bool minusKept = (preview->keepBits & (8u << k)) && d[k] < -0.001f;
        if (plusKept || minusKept) out[k] = in[k];
        preview->mins[k] = std::fmin(preview->mins[k], out[k]);
        preview->maxs[k] = std::fmax(preview->maxs[k], out[k]);
    }
}

// Applies only the linear part of the matrix and renormalizes. A result shorter than 1e-6 is left
// unscaled rather than divided.
void Draw_PreviewNormal(const TransformPreview* preview, const float in[3], float out[3]) {
    if (preview->keepOrientation) {
        std::memcpy(out, in, 3 * sizeof(float));
        return;
    }
    const float* m = preview->matrix;
    float length = 0.0f;
    for (int k = 0; k < 3; ++k) {
        out[k] = m[4 * k] * in[0] + m[4 * k + 1] * in[1] + m[4 * k + 2] * in[2];
        length += out[k] * out[k];
    }
    length = std::sqrt(length);
    if (length > 1e-6f)
        for (int k = 0; k < 3; ++k)
            out[k] /= length;
}

// A pickBase of 0 means a normal draw; any other value means the pick pass.
bool Draw_Picking(const RenderContext* context) {
    return context->pickBase != 0;
}

int32_t Draw_PickId(const RenderContext* context, const BrushRecord* brush) {
    const bool world = isWorldBrush(brush);
    // Any pick mode other than 1 picks the brush itself. Mode 1 picks the outermost group, or else
    // the entity for entity brushes and the brush for world brushes.
    if (context->pickBase != 1) return handleId(brush);
    const GroupRecord* group = world ? brush->outerGroup : brush->entity->outerGroup;
    if (group) return handleId(group);
    return world ? handleId(brush) : handleId(brush->entity);
}

// The id goes into red, green and blue, lowest byte first: id 0x010203 gives r 0x03, g 0x02, b
// 0x01. Bits above the 24th are lost.
void Draw_SetPickColor(int32_t id) {
    glColor4ub(GLubyte(id), GLubyte(id >> 8), GLubyte(id >> 16), 255);
}

void Draw_SurfaceColors(const RenderContext* context, const BrushRecord* brush, bool selected, bool textured,
                        uint8_t fill[4], uint8_t outline[4]) {
    // While the texture tool runs with the TextureApplication hide bit set, selection colours are
    // not used for either fill or outline.
    const bool applying =
        (context->renderFlags & RenderBit::TextureTool) && (context->hideMask & HideBit::TextureApplication);
    const bool world = isWorldBrush(brush);
    const cMapEntity* entity = brush->entity ? cMapEntity::fromRecord(brush->entity) : nullptr;
    ObjectColor colour = kEntityWorldColor;
    if (selected && !applying) {
        Color_FillRGBA(fill, COLOR_SELECTED_FILL);
    } else if (context->is3D || Sys_Settings().UseVisgroupColors) {
        const cMapBrush* handle = brush->handle;
        const GroupRecord* group =
            brush->group ? brush->group : (brush->entity ? brush->entity->group : nullptr);
        if (textured) {
            // A textured surface takes white ahead of any group or visgroup colour.
            colour = 0xffffffffu;
        } else if (handle && handle->visGroups.count() > 0) {
            // The visgroup's four colour bytes are copied raw into the ObjectColor word.
            std::memcpy(&colour, handle->visGroups.at(0)->color, 4);
        } else if (group && group->handle) {
            colour = group->handle->displayColor;
        } else if (world) {
            colour = handle ? handle->displayColor : kEntityWorldColor;
        } else if (entity) {
            colour = entity->displayColor;
        }
        Color_ToBytes(colour, fill);
        // Alpha is forced opaque whatever the chosen colour's fourth byte holds.
        fill[3] = 255;
    } else if (world) {
        Color_FillRGBA(fill, COLOR_BRUSH_DEFAULT);
    } else {
        Color_ToBytes(entity ? entity->displayColor : kEntityNoClassColor, fill);
        fill[3] = 255;
    }
    // The outline follows the brush's own Selected flag, not the selected argument, so the two
    // colours can disagree.
    if ((brush->flags & BrushFlags::Selected) && !applying)
        Color_FillRGBA(outline, COLOR_SELECTED_LINE);
    else
        std::memcpy(outline, fill, 4);
}

namespace {

// Whether an image the effect draws with has no GL texture yet. Effects share editor images while
// their stages differ, so every image counts.
bool lacksTexture(const ShaderRecord* texture) {
    // Only an image that exists but has no GL name counts; null slots are ignored.
    const auto lacks = [](const TextureImage* image) { return image && !image->glName; };
    if (lacks(texture->image)) return true;
    for (const TextureImage* face : texture->box)
        if (lacks(face)) return true;
    for (const ShaderStage* stage = texture->stages; stage; stage = stage->next) {
        for (const TextureImage* frame : stage->frames)
            if (lacks(frame)) return true;
        const TextureImage* head = stage->frameChain;
        if (lacks(head)) return true;
        // The frame chain is a ring: it is walked from head->next until it returns to head, or
        // stops at a null link.
        for (const TextureImage* frame = head ? head->next : nullptr; frame && frame != head;
             frame = frame->next)
            if (lacks(frame)) return true;
    }
    return false;
}

// Uploads bind their own textures: the view's record of GL's binding is stale after them.
void resyncAfterUploads(const RenderContext* context, int32_t createdBefore) {
    // An unchanged created-texture count means nothing was uploaded, so the cache is left as it
    // is.
    if (Tex_CreatedTextureCount() != createdBefore && context->stateCache)
        GL_ResyncStateCache(context->stateCache);
}

// A texture's pixels are decoded and uploaded the first time a view draws it: a map's first frame
// pays for the textures it shows, not for every texture the map binds.
void realizeForDraw(const RenderContext* context, const ShaderRecord* texture) {
    // Returns early when there is no texture, nothing is waiting to decode, or every image already
    // has a GL name.
    if (!texture || !Tex_AnyWaiting() || !lacksTexture(texture)) return;
    const int32_t created = Tex_CreatedTextureCount();
    Tex_RealizeShader(const_cast<ShaderRecord*>(texture));
    resyncAfterUploads(context, created);
}

} // namespace

// Collects the distinct textures that still lack images and realizes them in one call. Null
// entries and repeats are dropped.
void Draw_RealizeTogether(const RenderContext* context, const std::vector<const ShaderRecord*>& textures) {
    QList<ShaderRecord*> waiting;
    QSet<const ShaderRecord*> seen;
    for (const ShaderRecord* texture : textures)
        if (texture && !seen.contains(texture) && lacksTexture(texture)) {
            seen.insert(texture);
            waiting.append(const_cast<ShaderRecord*>(texture));
        }
    if (waiting.isEmpty()) return;
    const int32_t created = Tex_CreatedTextureCount();
    Tex_RealizeShaders(waiting);
    resyncAfterUploads(context, created);
}

bool Draw_Textured(const RenderContext* context, const ShaderRecord* texture, bool shown) {
    // Textured drawing needs the 3D view, render mode 2 or above, and a main image. When shown is
    // false, nothing is uploaded and the result only reports an image that is already uploaded.
    if (!context->is3D || context->renderMode < 2 || !texture || !texture->image) return false;
    if (shown) realizeForDraw(context, texture);
    return texture->image->glName != 0;
}

void Draw_BindTexture(const RenderContext* context, const ShaderRecord* texture) {
    // The texture and its main image must be non-null, as they are after Draw_Textured returned
    // true.
    const TextureImage* image = texture->image;
    Render_BindTexture(context->stateCache, image->glName, context->textureFilter,
                       !(image->flags & IMAGE_NO_MIPMAPS));
}

bool Draw_HiddenByCategory(const RenderContext* context, const ShaderRecord* texture) {
    if (!texture) return false;
    // Each row pairs a texture category bit with the render flag that shows it. For example,
    // category 0x4 with DrawHint clear hides the texture.
    static const int32_t kPairs[4][2] = {{0x1, RenderBit::DrawNoDraw},
                                         {0x4, RenderBit::DrawHint},
                                         {0x2, RenderBit::DrawClip},
                                         {0x8, RenderBit::DrawTrigger}};
    for (const auto& pair : kPairs)
        if ((texture->category & pair[0]) && !(context->renderFlags & pair[1])) return true;
    return false;
}

bool Draw_IsSky(const ShaderRecord* texture) {
    return texture && (texture->category & (EFFECT_SKY | EFFECT_SKY_BOX));
}

bool Draw_QueuesSky(const RenderContext* context, const ShaderRecord* texture) {
    // Sky is queued only in the 3D view, outside picking, with DrawSky on.
    if (!context->is3D || Draw_Picking(context) || !(context->renderFlags & RenderBit::DrawSky) ||
        !Draw_IsSky(texture))
        return false;
    // The sky pass draws the effect's box and cloud images.
    realizeForDraw(context, texture);
    return true;
}

float Draw_EyeDistance(const RenderContext* context, const float point[3]) {
    float d2 = 0.0f;
    for (int k = 0; k < 3; ++k)
        d2 += (point[k] - context->origin[k]) * (point[k] - context->origin[k]);
    // Truncates to whole units, so 3.9 becomes 3 and surfaces within one unit of each other share
    // a sort key.
    return float(int64_t(std::sqrt(d2)));
}

bool Draw_QueueBlended(const RenderContext* context, int32_t kind, void* object, const float centre[3]) {
    DrawNode* node = DrawQueue_Blended(context->queue);
    // Returns false, without touching anything, when the queue hands out no node.
    if (!node) return false;
    node->kind = kind;
    node->object = object;
    // Without TransparentSort every blended node gets key 0.
    node->key =
        (context->renderFlags & RenderBit::TransparentSort) ? Draw_EyeDistance(context, centre) : 0.0f;
    return true;
}

bool Draw_QueueSky(const RenderContext* context, int32_t kind, void* object) {
    DrawNode* node = DrawQueue_Sky(context->queue);
    if (!node) return false;
    node->kind = kind;
    node->object = object;
    node->key = 0.0f;
    return true;
}

void Draw_SetQueuedTexture(QueuedVertices& vertices, const TextureImage* image) {
    // With no image, the name is 0 and mipmapping stays on.
    vertices.glName = image ? image->glName : 0;
    vertices.mipmaps = !image || !(image->flags & IMAGE_NO_MIPMAPS);
}

bool Draw_UsesStages(const RenderContext* context, const ShaderRecord* texture) {
    return (context->renderFlags & RenderBit::AnimateShaders) && texture && texture->stages;
}

bool Draw_IsBlended(const RenderContext* context, const BrushRecord* brush, uint32_t surfaceFlags,
                    const ShaderRecord* texture) {
    // Nothing is blended in 2D views, in the pick pass, or with transparency off. After that, the
    // surface flag, then the entity flag, then the first stage's blend bits decide.
    if (!context->is3D || Draw_Picking(context) || !(context->renderFlags & RenderBit::Transparency))
        return false;
    if (surfaceFlags & RecordFlag::Blended) return true;
    if (brush->entity && (brush->entity->flags & EntityFlag::Blended)) return true;
    return Draw_UsesStages(context, texture) && (texture->stages->stateBits & GLS::BlendMask);
}

float Draw_BlendedAlpha(const RenderContext* context, const BrushRecord* brush, const ShaderRecord* texture) {
    // The opacity is multiplied by a non-world entity's render alpha and floored at the view
    // minimum. For example, 0.5 × 128/255 ≈ 0.25 is raised to a minAlpha of 0.3.
    float alpha = texture ? texture->opacity : 1.0f;
    if (brush->entity && !(brush->entity->flags & EntityFlag::World))
        alpha *= brush->entity->renderColor[3] / 255.0f;
    return std::fmax(alpha, context->minAlpha);
}

void Draw_EffectStages(const RenderContext* context, const ShaderRecord* texture, uint32_t mode,
                       const SurfaceVertices& in, const uint16_t* indices, int32_t indexCount,
                       const uint8_t colour[4]) {
    // Each call overwrites this buffer, and the batch points into it, so the batch is valid only
    // inside this call.
    static EffectVertex buffer[kEffectBatchVertices]; // shared by every surface, never reallocated
    // Surfaces with no vertices, or more than the batch holds, are skipped without drawing.
    if (in.count <= 0 || in.count > kEffectBatchVertices) return;
    auto at = [](const float* base, int32_t stride, int32_t i) {
        // Strides are in bytes. Positions and texture coordinates share one stride; normals have
        // their own.
        return reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(base) + size_t(stride) * i);
    };
    for (int32_t i = 0; i < in.count; ++i) {
        EffectVertex& v = buffer[i];
        std::memcpy(v.xyz, at(in.xyz, in.stride, i), sizeof v.xyz);
        std::memcpy(v.normal, at(in.normal, in.normalStride, i), sizeof v.normal);
        std::memcpy(v.baseST, at(in.st, in.stride, i), sizeof v.baseST);
        // Stage coordinates start as copies of the base coordinates. The lightmap coordinates are
        // zeroed, and both colours take the given colour.
        std::memcpy(v.st, v.baseST, sizeof v.st);
        v.lightmapST[0] = v.lightmapST[1] = 0.0f;
        std::memcpy(v.vertexColor, colour, 4);
        std::memcpy(v.color, colour, 4);
    }
    EffectBatch batch{};
    batch.shader = const_cast<ShaderRecord*>(texture);
    batch.vertices = buffer;
    batch.count = in.count;
    batch.capacity = kEffectBatchVertices;
    batch.stateBits = int32_t(GLS::Opaque);
    batch.primitive = int32_t(mode);
    for (int k = 0; k < 3; ++k) {
        batch.origin[k] = context->origin[k];
        batch.forward[k] = context->forward[k];
        batch.right[k] = context->right[k];
        batch.up[k] = context->up[k];
    }
    batch.time = context->time;
    // Deforms run once, before any stage, so every stage draws the same deformed vertices.
    Shader_ApplyDeforms(&batch);
    bool first = true;
    for (ShaderStage* stage = texture->stages; stage; stage = stage->next) {
        batch.stage = stage;
        // Only the first stage is drawn with first set.
        Face_DrawEffectStage(context, &batch, first, indices, indexCount);
        first = false;
    }
}

// ---- Display filters -----------------------------------------------------------------------

bool Map_EntityPassesFilters(const EntityRecord* entity, int32_t hideMask) {
    const cMapEntity* handle = cMapEntity::fromRecord(entity);
    // Passes when the mask is zero or the entity has no handle.
    return !hideMask || !handle || !handle->filteredBy(hideMask);
}

bool Map_BrushPassesFilters(const BrushRecord* brush, int32_t hideMask) {
    // A null brush, or a zero mask, passes.
    if (!hideMask || !brush) return true;
    if ((hideMask & BrushHideMask::Patches) && brush->patch) return false;
    if ((hideMask & BrushHideMask::Detail) && brush->firstFace) {
        // Only the first face's contents are tested against the profile's content mask. A mask of
        // 0 turns detail filtering off.
        const int32_t detail = World_Profile(World_OfBrush(brush))->contentMask;
        if (detail && (brush->firstFace->texInfo.contents & detail)) return false;
    }
    return true;
}
