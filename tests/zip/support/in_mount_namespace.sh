#!/bin/sh
# Runs a test program in a mount namespace of its own (as root of a user namespace), where it
# may mount the small file systems it uses as disks. Where no such namespace can be made the
# program runs as it is and skips those tests (they run only where TESSALY_OWN_MOUNT_NAMESPACE
# says the namespace is theirs).
if unshare -rm true 2>/dev/null; then
    exec unshare -rm env TESSALY_OWN_MOUNT_NAMESPACE=1 "$@"
fi
exec "$@"
