"""The shared corpus: real FV-1 files made by others (banks, sources,
signals), kept beside the source tree in ../shared/corpus and never copied
into it. A case that needs one of its folders asks for it here; in a clone
without it (a user's own), the case is reported skipped, naming the folder.

    from shared_corpus import shared_corpus
    banks = shared_corpus("fv1-banks")   # a Path, or the case is skipped
"""

from pathlib import Path

# The corpus as the source tree sees it: ../shared/corpus beside the tree.
ROOT = Path(__file__).resolve().parents[2].parent / "shared" / "corpus"
# The exit status of a skipped case; CTest's SKIP_RETURN_CODE for every
# script case (cmake/script_cases.cmake).
SKIP_STATUS = 77


class Skipped(Exception):
    """The case cannot run here; run_case reports it skipped."""


def shared_corpus(folder):
    """The folder ../shared/corpus/FOLDER, or Skipped naming it."""
    path = ROOT / folder
    if not path.is_dir():
        raise Skipped(f"no ../shared/corpus/{folder} beside the source tree ({path})")
    return path
