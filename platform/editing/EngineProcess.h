#pragma once

namespace velmora {

// What the editing engine asks of the process before its QApplication exists: the renderer's
// sandbox refuses to start as root, so it is switched off then (ordinary users keep it); the
// "res:" scheme is known to every profile; the engine's views share their OpenGL contexts.
void prepareEngineProcess();

} // namespace velmora
