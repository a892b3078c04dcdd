# Sourced by the scripts that start a dummy JACK server of their own. JACK leaves in
# /dev/shm a semaphore for each client killed, named after its server, and keeps there its
# registry of servers and its clients' metadata store.
#   jack_shm_note          before the server starts: notes whether the last two were there
#   jack_shm_clean SERVER  once the server has ended: removes the semaphores named after it,
#                          and what the run made of the rest, when no other server uses it
jack_shm_note() {
    jack_registry_was_there=$([ -e /dev/shm/jack-shm-registry ] && echo yes || echo no)
    jack_metadata_was_there=$([ -e "/dev/shm/jack_db-$(id -u)" ] && echo yes || echo no)
}

jack_shm_clean() {
    rm -f /dev/shm/jack_sem.*_"$1"_*
    if command -v pgrep >/dev/null && ! pgrep -x 'jackd|jackdbus' >/dev/null; then
        [ "$jack_registry_was_there" = yes ] || rm -f /dev/shm/jack-shm-registry
        [ "$jack_metadata_was_there" = yes ] || rm -rf "/dev/shm/jack_db-$(id -u)"
    fi
}
