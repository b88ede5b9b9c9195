# The Debian packages Tamvik needs at run time, in one place: each feature that calls an
# outside program or reads outside data adds its packages here.

# What dpkg-shlibdeps cannot see in the executables: programs and data used at run time.
# The General MIDI sound font the built-in synthesizer plays the preview with.
set(TAMVIK_DEBIAN_DEPENDS "fluid-soundfont-gm | timgm6mb-soundfont")
# Qt's own dialogs (file choosers, message boxes' buttons) in the user's language.
string(APPEND TAMVIK_DEBIAN_DEPENDS ", qt6-translations-l10n")
# Used when present: avrdude writes the Grbl firmware onto the board.
set(TAMVIK_DEBIAN_RECOMMENDS avrdude)
# The shared libraries the executables link, for when dpkg-shlibdeps is not available.
set(TAMVIK_DEBIAN_LIBRARIES libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6 libfluidsynth3
    libsndfile1 libasound2 libopencv-core406 libopencv-imgproc406 libopencv-imgcodecs406)
