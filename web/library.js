// JavaScript helpers that SDL's browser back end calls, pulled into the build by this one entry.
mergeInto(LibraryManager.library, {
  shadowstep_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  shadowstep_sdl_helpers: function () {},
});
