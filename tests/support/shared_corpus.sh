# The shared corpus for shell tests (sourced): real FV-1 files made by others,
# kept beside the source tree in ../shared/corpus and never copied into it.
#   source tests/support/shared_corpus.sh
#   banks=$(shared_corpus_or_skip fv1-banks) || exit 77   # 77: CTest's SKIP_RETURN_CODE
# prints the folder, or says on standard error why the test is skipped.
shared_corpus_or_skip() {
    local root folder
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)/shared/corpus
    folder=$root/$1
    if [ -d "$folder" ]; then
        echo "$folder"
    else
        echo "skipped: no ../shared/corpus/$1 beside the source tree ($folder)" >&2
        return 1
    fi
}
