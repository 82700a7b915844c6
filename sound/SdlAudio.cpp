// SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SdlAudio.h"

#include <QLibrary>

namespace {

// Fills a table of typed pointers to SDL2's functions, found by name at run time. It is all or
// nothing: the first name not found ends the search with nullopt, so whoever gets a table can call
// its entries without checking them.
template<typename Function> bool Resolve(QLibrary &library, const char *name, Function &function)
{
    // The cast takes its type from the member passed in, so name and member must belong together.
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

} // namespace

std::optional<SdlAudio> SdlAudio::Load()
{
    // The library stays loaded for the rest of the run, as a linked one would.
    QLibrary library(QStringLiteral("SDL2-2.0"), 0);
    SdlAudio sdl;
    // The first lookup also loads the library, so a missing one already ends the chain here.
    if (!Resolve(library, "SDL_SetHint", sdl.SetHint)
        || !Resolve(library, "SDL_InitSubSystem", sdl.InitSubSystem)
        || !Resolve(library, "SDL_Quit", sdl.Quit)
        || !Resolve(library, "SDL_RWFromConstMem", sdl.RWFromConstMem)
        || !Resolve(library, "SDL_LoadWAV_RW", sdl.LoadWAV_RW)
        || !Resolve(library, "SDL_FreeWAV", sdl.FreeWAV)
        || !Resolve(library, "SDL_BuildAudioCVT", sdl.BuildAudioCVT)
        || !Resolve(library, "SDL_ConvertAudio", sdl.ConvertAudio)
        || !Resolve(library, "SDL_OpenAudioDevice", sdl.OpenAudioDevice)
        || !Resolve(library, "SDL_PauseAudioDevice", sdl.PauseAudioDevice)
        || !Resolve(library, "SDL_QueueAudio", sdl.QueueAudio)
        || !Resolve(library, "SDL_ClearQueuedAudio", sdl.ClearQueuedAudio)
        || !Resolve(library, "SDL_CloseAudioDevice", sdl.CloseAudioDevice)
        || !Resolve(library, "SDL_TLSCleanup", sdl.TLSCleanup))
        return std::nullopt;
    return sdl;
}
