// The baseline of bench_companion_latency: as little as can make a sound
// file's first sound come out through SDL, in a process of its own.
//   BareSdlPlayer <sound file>
#include <SDL.h>
#include <sndfile.h>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    SF_INFO info{};
    SNDFILE *sf = sf_open(argv[1], SFM_READ, &info);
    if (!sf || SDL_Init(SDL_INIT_AUDIO) != 0)
        return 1;
    SDL_AudioSpec want{}, have{};
    want.freq = info.samplerate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 256;
    const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!dev)
        return 1;
    std::vector<float> piece(4096);
    const sf_count_t got = sf_readf_float(sf, piece.data(), sf_count_t(piece.size()));
    SDL_QueueAudio(dev, piece.data(), Uint32(got * sf_count_t(sizeof(float))));
    SDL_PauseAudioDevice(dev, 0);
    while (SDL_GetQueuedAudioSize(dev) > 0)
        SDL_Delay(1);
    SDL_CloseAudioDevice(dev);
    sf_close(sf);
    SDL_Quit();
    return 0;
}
