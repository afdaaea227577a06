/* Preloaded into sanitized test runs only. LeakSanitizer reports at exit,
 * after the GL driver has unloaded itself, so frames in the driver would be
 * nameless and no suppression could match them. Keeping every module loaded
 * until the process ends lets the suppressions name the driver. */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
