#include "host/window_presenter.h"

#include <SDL.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "base/user_warning.h"
#include "host/crt_look.h"
#include "host/gpu_probe.h"
#include "host/last_error.h"
#include "host/picture_geometry.h"
#include "host/screen_memory.h"
#include "host/sdl_window.h"
#include "host/settings.h"
#include "host/video_start.h"
#include "host/window_overlay.h"
#include "host/xrgb_scaler.h"

namespace host {
namespace {

constexpr int kOverlaySlots = 2;

// What a window keeps between frames: the renderer and its textures on the GPU
// path, the 32-bit copy and the whole-multiple picture on the CPU path.
struct Presenter {
  bool chosen = false;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* frame = nullptr;
  int frame_width = 0, frame_height = 0;
  Uint32 frame_format = 0;
  SDL_Texture* enlarged_texture = nullptr;
  int enlarged_width = 0, enlarged_height = 0;
  SDL_Surface* xrgb = nullptr;  // a 16- or 24-bit frame in 32 bits, for the CPU filters
  struct OverlayTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    Uint32 format = 0;
  } overlays[kOverlaySlots];
  XrgbScaler scaler;
  CrtLook look;
  // The look on the GPU: its two terms per picture row as textures.
  struct CrtOnGpu {
    SDL_Texture* thin = nullptr;
    SDL_Texture* wide = nullptr;
    int width = 0, height = 0;
    Uint32 format = 0;
    int wide_width = 0, wide_height = 0;
    Uint32 wide_format = 0;
  } crt;
  // Where the CPU path draws when the window has no surface of its own (see
  // DrawingSurface): the window's pixels, shown through a renderer.
  struct Canvas {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    Uint32 format = 0;
    SDL_Surface* pixels = nullptr;
  } canvas;
  // The window surface and the picture's place when the borders were last made
  // black: they stay black until either changes.
  SDL_Surface* bordered = nullptr;
  int bordered_w = 0, bordered_h = 0;
  SDL_Rect bordered_to{0, 0, 0, 0};
};
// The overlays, and where the frames were last shown (for the overlays' layout).
struct Shown {
  std::optional<Overlay> overlays[kOverlaySlots];
  SDL_Window* window = nullptr;
  int frame_width = 0, frame_height = 0;
  ShownWindowSize size;
};
Shown& shown() {
  static Shown s;
  return s;
}

std::map<SDL_Window*, Presenter>& presenters() {
  static std::map<SDL_Window*, Presenter> p;
  return p;
}

Uint32 SdlFormat(int bytes_per_pixel) {
  return bytes_per_pixel == 2   ? SDL_PIXELFORMAT_RGB565
         : bytes_per_pixel == 3 ? SDL_PIXELFORMAT_BGR24
                                : SDL_PIXELFORMAT_RGB888;
}

// A surface of the given size and format, kept while the size stays.
SDL_Surface* Kept(SDL_Surface*& s, int width, int height) {
  if (s && (s->w != width || s->h != height)) {
    SDL_FreeSurface(s);
    s = nullptr;
  }
  if (!s) s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  return s;
}

// The largest whole multiple of the picture inside `to`, per axis: the sharp
// filter's first step, after which only the last fraction is interpolated.
SDL_Rect WholeMultiple(int width, int height, const SDL_Rect& to) {
  const int kx = to.w / width > 0 ? to.w / width : 1, ky = to.h / height > 0 ? to.h / height : 1;
  return SDL_Rect{0, 0, kx * width, ky * height};
}

// Whether the picture shown `shown_height` rows high takes the CRT look; when
// the look was asked for but the rows are too few, one line says so.
bool UseCrtLook(int picture_height, int shown_height) {
  if (PictureLook() != Look::kCrt) return false;
  if (CrtLookFits(picture_height, shown_height)) return true;
  WarnUserOnce("--look crt", "the picture is shown less than " + std::to_string(kLeastCrtEnlargement) +
                                 " times its height, too few rows to draw as beams: it stays plain");
  return false;
}

// The part of the overlay that fits the picture's place `to`, and where it
// goes: from the place's top-left corner (the timeline: its bottom-left), each
// pixel `scale` squares.
void OverlayRects(const Overlay& o, OverlaySlot slot, const SDL_Rect& to, SDL_Rect& part, SDL_Rect& place) {
  part = SDL_Rect{0, 0, std::min(o.width, to.w / o.scale), std::min(o.height, to.h / o.scale)};
  const int y = slot == OverlaySlot::kTimeline ? to.y + to.h - part.h * o.scale : to.y;
  place = SDL_Rect{to.x, y, part.w * o.scale, part.h * o.scale};
}

// A streaming texture of this size and format, kept while they stay.
SDL_Texture* KeptTexture(SDL_Renderer* renderer, SDL_Texture*& texture, int& width, int& height, Uint32& format,
                         int new_width, int new_height, Uint32 new_format) {
  if (!texture || width != new_width || height != new_height || format != new_format) {
    if (texture) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer, new_format, SDL_TEXTUREACCESS_STREAMING, new_width, new_height);
    width = new_width;
    height = new_height;
    format = new_format;
  }
  return texture;
}

void DrawOverlaysOnCpu(SDL_Surface* screen, const SDL_Rect& to) {
  for (int slot = 0; slot < kOverlaySlots; ++slot) {
    if (!shown().overlays[slot]) continue;
    const Overlay& o = *shown().overlays[slot];
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(o.pixels), o.width, o.height, o.bytes_per_pixel * 8,
                                           o.pitch, SdlFormat(o.bytes_per_pixel));
    if (!source) continue;
    if (o.alpha < 255) {
      SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
      SDL_SetSurfaceAlphaMod(source, o.alpha);
    }
    SDL_Rect part, place;
    OverlayRects(o, OverlaySlot(slot), to, part, place);
    SDL_BlitScaled(source, &part, screen, &place);
    SDL_FreeSurface(source);
  }
}

// SDL's Wayland driver has no window surface of its own: it would make one at
// the window's logical size on a renderer, half the pixels of a 200 % screen.
bool WindowHasOwnSurface() { return VideoDriverName() != "wayland"; }

// The surface the CPU path draws the window's pixels into.
SDL_Surface* DrawingSurface(SDL_Window* window, Presenter& pr) {
  if (WindowHasOwnSurface()) return SDL_GetWindowSurface(window);
  Presenter::Canvas& c = pr.canvas;
  // Paced by the clock, as the window surface is.
  if (!c.renderer) c.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  int w = 0, h = 0;
  if (!c.renderer || SDL_GetRendererOutputSize(c.renderer, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
  if (!KeptTexture(c.renderer, c.texture, c.width, c.height, c.format, w, h, SDL_PIXELFORMAT_RGB888)) return nullptr;
  return Kept(c.pixels, w, h);
}

void ShowDrawingSurface(SDL_Window* window, Presenter& pr) {
  if (WindowHasOwnSurface()) {
    SDL_UpdateWindowSurface(window);
    return;
  }
  const Presenter::Canvas& c = pr.canvas;
  if (SDL_UpdateTexture(c.texture, nullptr, c.pixels->pixels, c.pixels->pitch) != 0) return;
  SDL_RenderCopy(c.renderer, c.texture, nullptr, nullptr);
  SDL_RenderPresent(c.renderer);
}

void PresentOnCpu(SDL_Window* window, Presenter& pr, const FramePixels& f) {
  SDL_Surface* screen = DrawingSurface(window, pr);
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(f.pixels), f.width, f.height,
                                                          f.bytes_per_pixel * 8, f.pitch, SdlFormat(f.bytes_per_pixel));
  if (!screen || !frame) {
    if (frame) SDL_FreeSurface(frame);
    return;
  }
  const PictureRect place = PlacePicture(f.width, f.height, screen->w, screen->h, PictureAspect(), PictureScale());
  SDL_Rect to{place.x, place.y, place.width, place.height};
  if (pr.bordered != screen || pr.bordered_w != screen->w || pr.bordered_h != screen->h ||
      std::memcmp(&pr.bordered_to, &to, sizeof to) != 0) {
    const Uint32 black = SDL_MapRGB(screen->format, 0, 0, 0);
    const SDL_Rect borders[4] = {{0, 0, screen->w, to.y},
                                 {0, to.y + to.h, screen->w, screen->h - to.y - to.h},
                                 {0, to.y, to.x, to.h},
                                 {to.x + to.w, to.y, screen->w - to.x - to.w, to.h}};
    for (const SDL_Rect& b : borders)
      if (b.w > 0 && b.h > 0) SDL_FillRect(screen, &b, black);
    pr.bordered = screen;
    pr.bordered_w = screen->w;
    pr.bordered_h = screen->h;
    pr.bordered_to = to;
  }

  const bool xrgb_screen = screen->format->format == SDL_PIXELFORMAT_RGB888;
  Filter filter = PictureFilter();
  const SDL_Rect whole = WholeMultiple(f.width, f.height, to);
  if (filter == Filter::kSharp && whole.w == to.w && whole.h == to.h) filter = Filter::kNearest;
  // The scalers work on 32-bit pixels: a 16- or 24-bit frame is converted once,
  // at its own size (SDL's scaled copy that converts as it goes costs twenty
  // times as much).
  const bool same_size = to.w == f.width && to.h == f.height;
  SDL_Surface* source = f.bytes_per_pixel == 4 ? frame : nullptr;
  if (!source && !same_size && xrgb_screen) {
    source = Kept(pr.xrgb, f.width, f.height);
    if (source && SDL_BlitSurface(frame, nullptr, source, nullptr) != 0) source = nullptr;
  }

  if (same_size) {
    SDL_BlitSurface(frame, nullptr, screen, &to);
  } else if (!xrgb_screen || !source) {
    SDL_BlitScaled(frame, nullptr, screen, &to);
  } else if (!SDL_MUSTLOCK(screen) || SDL_LockSurface(screen) == 0) {
    const XrgbPixels from{static_cast<const uint8_t*>(source->pixels), f.width, f.height, source->pitch};
    const XrgbTarget target{static_cast<uint8_t*>(screen->pixels), screen->pitch, to.x, to.y, to.w, to.h};
    if (UseCrtLook(f.height, to.h)) {
      pr.look.Layout(f.width, f.height, to.w, to.h);
      pr.look.Draw(from, target.pixels + size_t(to.y) * screen->pitch + size_t(to.x) * 4, screen->pitch);
    } else if (filter == Filter::kNearest) {
      pr.scaler.Nearest(from, target);
    } else if (filter == Filter::kLinear) {
      pr.scaler.Filtered(from, 1, 1, target);
    } else {
      pr.scaler.Filtered(from, whole.w / f.width, whole.h / f.height, target);
    }
    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
  }
  SDL_FreeSurface(frame);
  DrawOverlaysOnCpu(screen, to);
  ShowDrawingSurface(window, pr);
}

void DrawOverlaysOnGpu(Presenter& pr, const SDL_Rect& to) {
  for (int slot = 0; slot < kOverlaySlots; ++slot) {
    if (!shown().overlays[slot]) continue;
    const Overlay& o = *shown().overlays[slot];
    Presenter::OverlayTexture& t = pr.overlays[slot];
    if (!KeptTexture(pr.renderer, t.texture, t.width, t.height, t.format, o.width, o.height,
                     SdlFormat(o.bytes_per_pixel)))
      continue;
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(t.texture, o.alpha < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(t.texture, o.alpha);
    if (SDL_UpdateTexture(t.texture, nullptr, o.pixels, o.pitch) != 0) continue;
    SDL_Rect part, place;
    OverlayRects(o, OverlaySlot(slot), to, part, place);
    SDL_RenderCopy(pr.renderer, t.texture, &part, &place);
  }
}

// The CRT look drawn by the GPU: the terms made on the CPU at the picture's
// rows (a fifth of the screen's pixels); each screen row a copy of its picture
// row's terms, one for one across, weighed by the colour and summed by additive
// blending.
bool PresentCrtOnGpu(Presenter& pr, const FramePixels& f, const SDL_Rect& to) {
  Presenter::CrtOnGpu& c = pr.crt;
  const uint8_t* pixels = f.pixels;
  int pitch = f.pitch;
  if (f.bytes_per_pixel != 4) {
    SDL_Surface* frame =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(f.pixels), f.width, f.height, f.bytes_per_pixel * 8,
                                           f.pitch, SdlFormat(f.bytes_per_pixel));
    SDL_Surface* xrgb = Kept(pr.xrgb, f.width, f.height);
    const bool converted = frame && xrgb && SDL_BlitSurface(frame, nullptr, xrgb, nullptr) == 0;
    if (frame) SDL_FreeSurface(frame);
    if (!converted) return false;
    pixels = static_cast<const uint8_t*>(xrgb->pixels);
    pitch = xrgb->pitch;
  }
  if (!KeptTexture(pr.renderer, c.thin, c.width, c.height, c.format, to.w, f.height, SDL_PIXELFORMAT_RGB888) ||
      !KeptTexture(pr.renderer, c.wide, c.wide_width, c.wide_height, c.wide_format, to.w, f.height,
                   SDL_PIXELFORMAT_RGB888))
    return false;
  pr.look.Layout(f.width, f.height, to.w, to.h);
  void *thin = nullptr, *wide = nullptr;
  int thin_pitch = 0, wide_pitch = 0;
  if (SDL_LockTexture(c.thin, nullptr, &thin, &thin_pitch) != 0) return false;
  if (SDL_LockTexture(c.wide, nullptr, &wide, &wide_pitch) != 0) {
    SDL_UnlockTexture(c.thin);
    return false;
  }
  for (int y = 0; y < f.height; ++y)
    pr.look.Terms(pixels + size_t(y) * size_t(pitch), static_cast<uint8_t*>(thin) + size_t(y) * thin_pitch,
                  static_cast<uint8_t*>(wide) + size_t(y) * wide_pitch);
  SDL_UnlockTexture(c.thin);
  SDL_UnlockTexture(c.wide);
  for (SDL_Texture* t : {c.thin, c.wide}) {
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_ADD);
  }
  bool drawn = true;
  for (int y = 0; y < to.h; ++y) {
    const CrtLook::RowWeights& r = pr.look.Rows()[size_t(y)];
    const SDL_Rect from{0, r.picture_row, to.w, 1}, row{to.x, to.y + y, to.w, 1};
    for (auto [texture, weight, times] : {std::tuple{c.thin, r.thin, 1}, std::tuple{c.wide, r.wide, 2}}) {
      if (!weight) continue;
      SDL_SetTextureColorMod(texture, weight, weight, weight);
      for (int i = 0; i < times; ++i) drawn = SDL_RenderCopy(pr.renderer, texture, &from, &row) == 0 && drawn;
    }
  }
  return drawn;
}

bool PresentOnGpu(Presenter& pr, const FramePixels& f) {
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(pr.renderer, &out_w, &out_h);
  const PictureRect place = PlacePicture(f.width, f.height, out_w, out_h, PictureAspect(), PictureScale());
  const SDL_Rect to{place.x, place.y, place.width, place.height};
  SDL_SetRenderTarget(pr.renderer, nullptr);
  SDL_SetRenderDrawColor(pr.renderer, 0, 0, 0, 255);
  SDL_RenderClear(pr.renderer);
  if (UseCrtLook(f.height, to.h)) {
    if (!PresentCrtOnGpu(pr, f, to)) return false;
    DrawOverlaysOnGpu(pr, to);
    SDL_RenderPresent(pr.renderer);
    return true;
  }
  if (!KeptTexture(pr.renderer, pr.frame, pr.frame_width, pr.frame_height, pr.frame_format, f.width, f.height,
                   SdlFormat(f.bytes_per_pixel)))
    return false;
  // One upload a frame at the mode's size; the GPU scales and filters.
  if (SDL_UpdateTexture(pr.frame, nullptr, f.pixels, f.pitch) != 0) return false;
  Filter filter = PictureFilter();
  const SDL_Rect whole = WholeMultiple(f.width, f.height, to);
  if (filter == Filter::kSharp && whole.w == to.w && whole.h == to.h) filter = Filter::kNearest;
  if (filter != Filter::kSharp) {
    SDL_SetTextureScaleMode(pr.frame, filter == Filter::kLinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_RenderCopy(pr.renderer, pr.frame, nullptr, &to);
  } else {
    if (!pr.enlarged_texture || pr.enlarged_width != whole.w || pr.enlarged_height != whole.h) {
      if (pr.enlarged_texture) SDL_DestroyTexture(pr.enlarged_texture);
      pr.enlarged_texture =
          SDL_CreateTexture(pr.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, whole.w, whole.h);
      pr.enlarged_width = whole.w;
      pr.enlarged_height = whole.h;
      if (!pr.enlarged_texture) return false;
      SDL_SetTextureScaleMode(pr.enlarged_texture, SDL_ScaleModeLinear);
    }
    SDL_SetTextureScaleMode(pr.frame, SDL_ScaleModeNearest);
    SDL_SetRenderTarget(pr.renderer, pr.enlarged_texture);
    SDL_RenderCopy(pr.renderer, pr.frame, nullptr, nullptr);
    SDL_SetRenderTarget(pr.renderer, nullptr);
    SDL_RenderCopy(pr.renderer, pr.enlarged_texture, nullptr, &to);
  }
  DrawOverlaysOnGpu(pr, to);
  SDL_RenderPresent(pr.renderer);
  return true;
}

void Release(Presenter& pr) {
  if (pr.frame) SDL_DestroyTexture(pr.frame);
  if (pr.enlarged_texture) SDL_DestroyTexture(pr.enlarged_texture);
  for (SDL_Texture* t : {pr.crt.thin, pr.crt.wide})
    if (t) SDL_DestroyTexture(t);
  if (pr.renderer) SDL_DestroyRenderer(pr.renderer);
  if (pr.canvas.texture) SDL_DestroyTexture(pr.canvas.texture);
  if (pr.canvas.renderer) SDL_DestroyRenderer(pr.canvas.renderer);
  if (pr.canvas.pixels) SDL_FreeSurface(pr.canvas.pixels);
  if (pr.xrgb) SDL_FreeSurface(pr.xrgb);
  for (const Presenter::OverlayTexture& t : pr.overlays)
    if (t.texture) SDL_DestroyTexture(t.texture);
  pr = Presenter{};
}

// The window's presenter, its renderer chosen on first use.
Presenter& PresenterOf(SDL_Window* window) {
  Presenter& pr = presenters()[window];
  if (!pr.chosen) {
    pr.chosen = true;
    const Renderer wanted = ChosenRenderer();
    if (wanted == Renderer::kGpu || (wanted == Renderer::kAuto && RealGpuAvailable())) {
      pr.renderer =
          SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (Vsync() ? SDL_RENDERER_PRESENTVSYNC : 0));
      if (!pr.renderer && wanted == Renderer::kGpu)
        SetLastErrorText(std::string("no GPU renderer (") + SDL_GetError() + "); presenting on the CPU");
    }
  }
  return pr;
}

}  // namespace

void PresentInWindow(Window* handle, const FramePixels& frame) {
  SDL_Window* window = SdlWindow(handle);
  shown().window = window;
  shown().frame_width = frame.width;
  shown().frame_height = frame.height;
  ShownWindowSize& size = shown().size;
  SDL_GetWindowSize(window, &size.width, &size.height);
  SDL_GetWindowSizeInPixels(window, &size.pixel_width, &size.pixel_height);
  size.full_screen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  Presenter& pr = PresenterOf(window);
  if (pr.renderer && PresentOnGpu(pr, frame)) return;
  if (!pr.renderer) PresentOnCpu(window, pr, frame);
}

uint8_t* WindowSurfaceFor(Window* handle, int width, int height, int pitch, int bytes_per_pixel) {
  if (bytes_per_pixel != 4 || !WindowHasOwnSurface() || !WindowStillFits(handle, width, height)) return nullptr;
  SDL_Window* window = SdlWindow(handle);
  Presenter& pr = PresenterOf(window);
  if (pr.renderer) return nullptr;
  SDL_Surface* screen = SDL_GetWindowSurface(window);
  if (!screen || screen->w != width || screen->h != height || screen->pitch != pitch || SDL_MUSTLOCK(screen) ||
      screen->format->format != SDL_PIXELFORMAT_RGB888)
    return nullptr;
  // Only a picture the aspect rule shows one for one may live there: 320 x 200
  // on a screen of that size is shown at 4:3, narrower, with black beside it.
  const PictureRect place = PlacePicture(width, height, width, height, PictureAspect(), PictureScale());
  if (place.x != 0 || place.y != 0 || place.width != width || place.height != height) return nullptr;
  pr.bordered = nullptr;  // the picture covers the whole surface
  return static_cast<uint8_t*>(screen->pixels);
}

bool WindowStillFits(Window* window, int width, int height) {
  int w = 0, h = 0;
  SDL_GetWindowSize(SdlWindow(window), &w, &h);
  return w == width && h == height;
}

bool ShowWindowSurface(Window* window) { return SDL_UpdateWindowSurface(SdlWindow(window)) == 0; }

void WindowChanged(Window* window) {
  ScreenMemory::TakeBackFrom(window);
  auto it = presenters().find(SdlWindow(window));
  if (it != presenters().end()) it->second.bordered = nullptr;
}

void ForgetWindow(Window* handle) {
  ScreenMemory::TakeBackFrom(handle);
  SDL_Window* window = SdlWindow(handle);
  if (shown().window == window) shown().window = nullptr;
  auto it = presenters().find(window);
  if (it == presenters().end()) return;
  Release(it->second);
  presenters().erase(it);
}

void SetOverlay(const Overlay* overlay, OverlaySlot slot) {
  std::optional<Overlay>& kept = shown().overlays[int(slot)];
  kept.reset();
  if (overlay) kept = *overlay;
}
const Overlay* CurrentOverlay(OverlaySlot slot) {
  const std::optional<Overlay>& kept = shown().overlays[int(slot)];
  return kept ? &*kept : nullptr;
}
bool AnyOverlay() {
  for (const std::optional<Overlay>& o : shown().overlays)
    if (o) return true;
  return false;
}

PictureRect ShownPictureArea() {
  const Shown& s = shown();
  if (!s.window) return {};
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(s.window, &w, &h);
  return PlacePicture(s.frame_width, s.frame_height, w, h, PictureAspect(), PictureScale());
}

ShownWindowSize LastShownWindowSize() { return shown().size; }

bool PresentingOnGpu() {
  for (auto& [window, pr] : presenters())
    if (pr.renderer) return true;
  return false;
}

}  // namespace host
