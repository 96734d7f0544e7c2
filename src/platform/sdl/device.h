#pragma once
// The desktop's devices for the renderer: SDL's renderer where a GPU draws; in software our own
// copies straight into the window's pixels, of which a frame then shows only the parts it changed.
#include <memory>

#include "platform/soft/device.h"

struct SDL_Renderer;
struct SDL_Window;

namespace plat::sdl {

// Takes the renderer.
std::unique_ptr<soft::Device> gpu_device(SDL_Window* window, SDL_Renderer* renderer);
// Null when the window has no pixels to draw in.
std::unique_ptr<soft::Device> software_device(SDL_Window* window);

}  // namespace plat::sdl
