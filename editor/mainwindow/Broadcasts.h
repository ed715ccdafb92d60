// What every open map takes again after the options, the effects or the game data changed.
#pragma once

class cMainWindow;

// After the preferences: the selection-mode actions from the settings, the autosave timer
// (re)started with AutosaveDelay minutes (at least one) or stopped.
void App_ApplyEditPreferences(cMainWindow* window);
// Faces using effects marked changed take them again in every open document; then the marks go
// (also without a window).
void App_RefreshChangedShaders(cMainWindow* window);
// New display colours for every document's groups and brushes; the effect editor's highlighter
// takes the scheme's colours.
void App_ApplySchemeColors(cMainWindow* window);
// Every document's sky from its world entity, after the game configurations were replaced.
void App_RefreshDocumentSkies(cMainWindow* window);
// Every document's entities look their classes up again (entity definitions changed).
void App_RebindEntityClasses(cMainWindow* window);
// Every document's cull tree, made where missing, rebuilt (the world size changed).
void App_RebuildCullTrees(cMainWindow* window);
