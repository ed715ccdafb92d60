// The GL set-up every program with views makes before its QApplication exists, and the format of
// one map view.
#pragma once

#include <QSurfaceFormat>

class QOffscreenSurface;
class QOpenGLContext;

// Makes the default format a compatibility profile with depth 24 and stencil 8, swap interval 0.
void View_InitGLDefaults();
// A map view's format: RGBA, double buffer, depth, stencil 8, swap interval 0; alpha with
// AlphaBuffer, 4 samples with Antialiasing.
QSurfaceFormat View_CanvasFormat();
// The context the views draw with and the textures are uploaded in, in the default format, and an
// offscreen surface to make it current on: made on the first call and kept to the end of the
// process. One context, not one for each: llvmpipe gives
// each context megabytes of its own, and every switch between two flushes what is drawn. False,
// with nothing made, without a GUI application with OpenGL.
bool View_SharedContext(QOpenGLContext** context, QOffscreenSurface** surface);
