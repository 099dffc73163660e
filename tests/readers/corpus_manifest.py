"""The corpus manifest helpers under their older name, for the checks of
tests/interop that import them; they live in kelmo_check."""

from kelmo_check import available, corpus_dir, file_path, manifest_path, rows  # noqa: F401
